// A restored board played on from where its process stopped: a game that had ended comes back
// on its game-over panel, and a turn cut short — a throw left in the lowest row, merges the
// chain had still to make, a new highest block not yet judged — ends on the first frame with
// the score, combo and milestone it would have had.
#include <algorithm>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/values/ladder.h"

namespace {

bool equalNeighbours(const engine::Object& a, const engine::Object& b) {
    if (a.tag != b.tag) return false;
    const engine::Vec3 p = a.localPosition, q = b.localPosition;
    const bool above = p.x == q.x && (p.y - q.y == board::kCell || q.y - p.y == board::kCell);
    const bool beside = p.y == q.y && (p.x - q.x == board::kCell || q.x - p.x == board::kCell);
    return above || beside;
}

}  // namespace

bool KoordKontrol::boardUnsettled() {
    const auto& list = OyunYonet::oyundaBloklarList;
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::Object* a = list[i].get();
        if (!a) continue;
        if (VTagSayiCevir(a->tag) > AS_Yonetim::uebsayi) return true;
        for (size_t j = i + 1; j < list.size(); ++j)
            if (const engine::Object* b = list[j].get(); b && equalNeighbours(*a, *b)) return true;
    }
    return false;
}

void KoordKontrol::VYarimTurCoz() {
    if (goverAcilis) {
        goverAcilis = false;
        VGameOverAc();
        return;
    }
    if (!yarimturbool) return;
    yarimturbool = false;
    const auto& list = OyunYonet::oyundaBloklarList;
    const bool thrownOnBoard =
        yarimTurBlok && std::find(list.begin(), list.end(), yarimTurBlok) != list.end();
    // As at the end of a flight: the block has landed, its chain counts from nothing, except
    // for a highest block the stopped chain already made and nobody has judged.
    yeniBlok = thrownOnBoard ? yarimTurBlok : Ref();
    VTurSayaclariniSifirla();
    for (const Ref& r : list) {
        engine::Object* b = r.get();
        if (!b) continue;
        const float v = VTagSayiCevir(b->tag);
        if (v > AS_Yonetim::uebsayi && v > donusEBBlokSayi) {
            donusEBBlokSayi = v;
            if (v >= ladder::kMilestoneNumber) crownBlok = r;
        }
    }
    // The landing's check first, then the whole board, as a chain's next step looks.
    VEtrafKontrol(yeniBlok);
}
