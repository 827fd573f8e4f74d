// The smash tool: smash mode, the pick, the shrink and the pull-up of the blocks below, and the
// clean-up that removes every block of the values that left the spawn range.
#include <algorithm>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/sound_effects.h"
#include "game/persistence/keys.h"
#include "game/values/ladder.h"

namespace {

constexpr float kPatlatFiyat = board::kSmashPrice;

void show(const engine::ObjectRef& o, bool shown) {
    OyunYonet::show(o, shown);
}

void setBlockTouch(bool on) {
    for (const engine::ObjectRef& b : OyunYonet::oyundaBloklarList)
        if (engine::Object* o = b.get(); o && o->touchArea()) o->touchArea()->enabled = on;
}

}  // namespace

bool KoordKontrol::turnRunning() const {
    return firlatbool || animyapbool || patlatbasla || patyukaricekbasla || blyansonbaslatbool;
}

void KoordKontrol::VPatlatBlockButton() {
    // The buttons stay live while a turn plays out; smashing into a running merge would park
    // one block twice, so the button waits for the board to be still.
    if (turnRunning()) return;
    setBoardTouch(false);
    OyunYonet* oy = OyunYonet::instance;
    if (AS_Yonetim::elmasrak >= kPatlatFiyat) {
        if (oy) {
            show(oy->altKisim, false);
            show(oy->ustKisim, false);
            show(oy->smasHText, true);
        }
        show(blokumuz, false);
        show(sonrakiblokumuz, false);
        setBlockTouch(true);
        VButonlarPasif();
        patlatilabilirbool = true;
        return;
    }
    // Too few diamonds: no charge, no smash mode; the no-diamonds panel says so.
    OE_Butonlar::VNoDiamond(rt(), OE_Butonlar::NoDiamondCaller::Smash);
}

void KoordKontrol::VPatlatBlock(Ref block) {
    if (!patlatilabilirbool || !block) return;
    if (block->touchArea()) block->touchArea()->enabled = false;
    game::playEffect(aSource, patlatSes, 0.4f);
    setBoardTouch(false);
    OyunYonet* oy = OyunYonet::instance;
    if (oy) {
        show(oy->altKisim, true);
        show(oy->ustKisim, true);
        show(oy->smasHText, false);
    }
    show(blokumuz, true);
    if (AS_Yonetim::shownextblock == 1) show(sonrakiblokumuz, true);

    // The balance was checked when smash mode began and nothing else spends meanwhile.
    AS_Yonetim::spendDiamonds(rt(), kPatlatFiyat);

    patlatilabilirbool = false;
    VCollidersKapat();
    patlatilacakBlok = block;
    patlatbasla = true;
    // The smash's end of turn judges only the merges the smash makes, not the last throw's.
    VTurSayaclariniSifirla();
    // Paid for now, so saved now, without the block: a stop before it has shrunk away must not
    // bring it back at the next start.
    VBlokYerKaydet();
}

void KoordKontrol::VTurSayaclariniSifirla() {
    alPuanSayi = 0;
    comboSayi = 0;
    donusEBBlokSayi = 0;
}

void KoordKontrol::VCollidersKapat() {
    setBlockTouch(false);
}

void KoordKontrol::VPatKucult() {
    if (!patlatbasla) return;
    engine::Object* b = patlatilacakBlok.get();
    if (!b) {
        patlatbasla = false;
        return;
    }
    if (b->localScale.x > 0.2f) {
        float d = 2.1f * rt().time().deltaTime();
        b->localScale.x -= d;
        b->localScale.y -= d;
        return;
    }
    patlatbasla = false;
    blokX = b->localPosition.x;
    blokY = b->localPosition.y;
    VDisariAl(patlatilacakBlok);
    hedeflerGoList.clear();
    hedeflerYList.clear();
    etkilenenlerList.clear();

    for (const Ref& s : OyunYonet::oyundaBloklarList) {
        if (!s) continue;
        const engine::Vec3 p = s->localPosition;
        if (p.x > blokX - 2 * board::kCell && p.x < blokX + 2 * board::kCell && p.y < blokY)
            etkilenenlerList.push_back(s);
        if (p.x == blokX && p.y < blokY) {
            hedeflerGoList.push_back(s);
            hedeflerYList.push_back(p.y + board::kCell);
        }
    }
    if (hedeflerGoList.empty()) {
        VBittiKontrol();
        return;
    }
    // The block whose arrival ends the pull: the same choice as the landing's target search.
    hedefenuksekY = board::kUnderLowestRowY;
    for (const Ref& s : hedeflerGoList) {
        if (s->localPosition.y > hedefenuksekY) {
            hedefenuksekY = s->localPosition.y + board::kCell;
            hedefEnYuksekGo = s;
        }
    }
    patyukaricekbasla = true;
}

void KoordKontrol::VPatYukariCek() {
    if (!patyukaricekbasla) return;
    engine::Object* top = hedefEnYuksekGo.get();
    if (top && top->localPosition.y < hedefenuksekY - 20) {
        float d = 620 * rt().time().deltaTime();
        for (const Ref& s : hedeflerGoList)
            if (s) s->localPosition.y += d;
        return;
    }
    patyukaricekbasla = false;
    for (size_t i = 0; i < hedeflerGoList.size() && i < hedeflerYList.size(); ++i)
        if (engine::Object* s = hedeflerGoList[i].get())
            s->localPosition = {s->localPosition.x, hedeflerYList[i], 0};
    hedeflerGoList.clear();
    hedeflerYList.clear();
    if (top)
        VEtrafKontrol(hedefEnYuksekGo);
    else
        VBittiKontrol();
}

void KoordKontrol::VCokluPatlat() {
    cokluYoketList.clear();
    // Like a smash, the clean-up's end of turn counts only its own merges.
    VTurSayaclariniSifirla();
    const int n = ladder::stepOfNumber(yokedileceksayi);  // 0 is not on the ladder: nothing
    for (int i = 0; i <= n; ++i) yokedilecekTaglerList.push_back(ladder::tagAt(i));
    for (const Ref& b : OyunYonet::oyundaBloklarList)
        if (b && std::find(yokedilecekTaglerList.begin(), yokedilecekTaglerList.end(), b->tag) !=
                     yokedilecekTaglerList.end())
            cokluYoketList.push_back(b);
    yokedilecekTaglerList.clear();
    if (cokluYoketList.empty()) return;

    // Each removal reads its block's position when its turn comes, so a column that loses
    // several blocks closes up fully.
    const std::vector<Ref> remove = cokluYoketList;
    for (const Ref& b : remove) VCokluYoket(b);

    for (const Ref& b : OyunYonet::oyundaBloklarList) etkilenenlerList.push_back(b);
    cokluYoketList.clear();
    if (etkilenenlerList.empty()) {
        VBittiKontrol();  // an emptied board merges nothing
        return;
    }
    VEtrafKontrol(etkilenenlerList.front());
}

void KoordKontrol::VCokluYoket(Ref block) {
    if (!block) return;
    blokX = block->localPosition.x;
    blokY = block->localPosition.y;
    VDisariAl(block);
    hedeflerGoList.clear();
    hedeflerYList.clear();
    for (const Ref& s : OyunYonet::oyundaBloklarList) {
        if (s && s->localPosition.x == blokX && s->localPosition.y < blokY) {
            hedeflerGoList.push_back(s);
            hedeflerYList.push_back(s->localPosition.y + board::kCell);
        }
    }
    for (size_t i = 0; i < hedeflerGoList.size(); ++i)
        hedeflerGoList[i]->localPosition = {hedeflerGoList[i]->localPosition.x, hedeflerYList[i],
                                            0};
    hedeflerGoList.clear();
    hedeflerYList.clear();
}
