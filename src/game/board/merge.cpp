// Landing and merge resolution: equal neighbours above, left and right slide into a block, it
// climbs the ladder, the blocks under the vanished ones rise, and the board is examined again.
#include <algorithm>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/mainscreen/sound_effects.h"
#include "game/values/ladder.h"

namespace {

constexpr float kRow = board::kCell;
constexpr float kPullSide = 480;  // a side neighbour (or the one above, with a side) slides in
constexpr float kPullUp = 620;    // the block above alone slides down faster
constexpr float kRise = 620;
constexpr float kMergeScale = 1.1f;

bool has(const std::string& kind, const char* part) {
    return kind.find(part) != std::string::npos;
}

void lift(engine::Object* o, float dy) {
    if (o) o->localPosition.y += dy;
}

}  // namespace

// Only the landed block is examined here, not the whole board: a landing with no equal neighbour
// ends the turn at once. VMerge relies on the fields that VMergeBelirle has just set for this same
// block.
void KoordKontrol::VFirlatKontrol(Ref fKontrolBlok) {
    VMergeBelirle(fKontrolBlok);
    if (!mergeVar) {
        VBittiKontrol();
        return;
    }
    VMerge(fKontrolBlok);
}

// Leaves its answer in fields. The flags and mergeturu are reset on each call but ustBlok, solBlok
// and sagBlok are not, so those three count only when their flag is set. An empty Ref gives no
// merge, which lets VEtrafKontrol go on to the whole board when a resumed turn has no thrown
// block.
void KoordKontrol::VMergeBelirle(Ref merKontrolBlok) {
    mergeturu.clear();
    ustBlokVar = solBlokVar = sagBlokVar = mergeVar = false;
    engine::Object* b = merKontrolBlok.get();
    if (!b) return;
    blokX = b->localPosition.x;
    blokY = b->localPosition.y;

    for (const Ref& r : OyunYonet::oyundaBloklarList) {
        engine::Object* s = r.get();
        if (!s || s == b || s->tag != b->tag) continue;
        siraBlok = r;
        siraX = s->localPosition.x;
        siraY = s->localPosition.y;
        if (!(blokX - 2 * kRow < siraX && siraX < blokX + 2 * kRow && blokY - 2 * kRow < siraY &&
              siraY < blokY + 2 * kRow))
            continue;
        if (siraX == blokX && siraY == blokY + kRow) {
            ustBlok = r;
            ustBlokVar = true;
        } else if (siraY == blokY) {
            if (siraX == blokX - kRow) {
                solBlok = r;
                solBlokVar = true;
            } else if (siraX == blokX + kRow) {
                sagBlok = r;
                sagBlokVar = true;
            }
        }
        // A block below never counts: it may find this one as its own neighbour above.
    }
    if (!ustBlokVar && !solBlokVar && !sagBlokVar) return;

    mergeVar = true;
    mergeBlok = merKontrolBlok;
    // Joined in this fixed order because other methods compare the whole string, such as
    // "ustsolsag" or "ustsag"; it must be complete before VHedefler2ListYap reads it.
    if (ustBlokVar) mergeturu += "ust";
    if (solBlokVar) mergeturu += "sol";
    if (sagBlokVar) mergeturu += "sag";
    VHedefler2ListYap(merKontrolBlok);
}

// Plans the moves for the merge in mergeturu without moving anything. hedeflerGoList and
// hedeflerYList run in parallel, one target y per rising block; etkilenenlerList collects blocks
// for the next three-way search to try first. With the centre at y 124 and an equal block above at
// 248, the centre's target is 248 and a block under it at 0 gets 124.
void KoordKontrol::VHedefler2ListYap(Ref bakBlok) {
    hedeflerGoList.clear();
    hedeflerYList.clear();
    etkilenenlerList.clear();
    engine::Object* c = bakBlok.get();
    if (!c) return;
    blokX = c->localPosition.x;
    blokY = c->localPosition.y;
    const bool ust = has(mergeturu, "ust"), sol = has(mergeturu, "sol"),
               sag = has(mergeturu, "sag");

    if (ust) {
        // Taken now because the upper block slides down during the pull; VAnimYap later measures
        // the centre's climb against this original height.
        if (engine::Object* u = ustBlok.get()) hedefyyy = u->localPosition.y;
        hedeflerGoList.push_back(bakBlok);
        hedeflerYList.push_back(blokY + kRow);
        etkilenenlerList.push_back(bakBlok);
    }

    auto target = [this](const Ref& r, float y) {
        hedeflerGoList.push_back(r);
        hedeflerYList.push_back(y + kRow);
    };
    for (const Ref& r : OyunYonet::oyundaBloklarList) {
        engine::Object* s = r.get();
        if (!s || s == c) continue;
        const float x = s->localPosition.x, y = s->localPosition.y;
        if (x == blokX && y < blokY) {
            etkilenenlerList.push_back(r);
            if (ust) target(r, y);
        }
        // Each side: under a merged neighbour the column rises; one more column out, and under
        // an unmerged neighbour, blocks are only affected.
        for (int side : {-1, 1}) {
            const bool merged = side < 0 ? sol : sag;
            if (x == blokX + side * kRow && y < blokY) {
                if (merged) target(r, y);
                etkilenenlerList.push_back(r);
            } else if (merged && x == blokX + side * 2 * kRow && y < blokY) {
                etkilenenlerList.push_back(r);
            }
        }
    }

    if (hedeflerGoList.empty()) return;
    hedefenuksekY = board::kUnderLowestRowY;
    for (const Ref& r : hedeflerGoList) {
        engine::Object* t = r.get();
        if (t && t->localPosition.y > hedefenuksekY) {
            hedefenuksekY = t->localPosition.y + kRow;
            hedefEnYuksekGo = r;
        }
    }
}

// Takes the first block with equal neighbours on all three sides, trying affected blocks before
// the rest of the board. On failure the merge fields hold whatever the last candidate left, so the
// caller has to search again before merging.
void KoordKontrol::VMergeUSSVarmi() {
    // The candidates are fixed here: every search below rebuilds the affected list.
    std::vector<engine::Object*> seen;
    seen.reserve(etkilenenlerList.size());
    for (const Ref& r : etkilenenlerList) seen.push_back(r.get());
    for (const Ref& r : OyunYonet::oyundaBloklarList)
        if (std::find(seen.begin(), seen.end(), r.get()) == seen.end()) {
            etkilenenlerList.push_back(r);
            seen.push_back(r.get());
        }
    const std::vector<Ref> candidates = etkilenenlerList;
    for (const Ref& c : candidates) {
        VMergeBelirle(c);
        if (mergeturu == "ustsolsag") {
            mergeBlok = c;
            ussVar = true;
            return;
        }
    }
}

// Picks the next merge of a chain by priority: a three-way merge, then one around the given block,
// then the first in board order. With none left the turn ends. The three-way search runs only when
// etkilenenlerList has entries.
void KoordKontrol::VEtrafKontrol(Ref etKontrolBlok) {
    ussVar = false;
    Ref e = etKontrolBlok;
    if (!etkilenenlerList.empty()) {
        VMergeUSSVarmi();
        if (ussVar) {
            e = mergeBlok;
            etkilenenlerList.clear();
        }
    }
    if (!ussVar) {
        // Also needed after a failed three-way search, which leaves mergeturu and the targets set
        // for another block.
        VMergeBelirle(e);
        if (!mergeVar) {
            const std::vector<Ref> board = OyunYonet::oyundaBloklarList;
            for (const Ref& r : board) {
                VMergeBelirle(r);
                if (mergeVar) {
                    e = r;
                    break;
                }
            }
        }
    }
    if (!mergeVar) {
        VBittiKontrol();
        return;
    }
    mergeVar = false;
    VMerge(e);
}

// Changes number, colour and tag at once, before any neighbour has moved; VAnimYap then plays the
// move out frame by frame. mergeturu must still describe this centre, as the new number is chosen
// from it.
void KoordKontrol::VMerge(Ref centre) {
    engine::Object* m = centre.get();
    if (!m) return;
    block_parts::burst(*m);
    block_parts::setLight(*m, true);
    m->localScale = {kMergeScale, kMergeScale, kMergeScale};

    if (rt().time().time() > tiksesnext) game::playEffect(aSource, mergeSes, 0.3f);

    const bool single = mergeturu == "ust" || mergeturu == "sol" || mergeturu == "sag";
    // The old tag is the input to the new number, so it must not be overwritten before this. Two
    // and three neighbours both take the VTagSayi3Cevir path; only a lone neighbour takes the
    // other.
    donusBlokSayi = single ? VTagSayi2Cevir(m->tag) : VTagSayi3Cevir(m->tag);
    if (donusBlokSayi > donusEBBlokSayi) {
        donusEBBlokSayi = donusBlokSayi;
        if (donusBlokSayi >= ladder::kMilestoneNumber) crownBlok = centre;
    }

    donusText = VSayiTextCevir(donusBlokSayi);
    donusColor = VSayiColorCevir(donusBlokSayi);
    block_parts::setLabel(*m, donusText);
    VBlokRengi(centre);
    m->tag = VSayiTagCevir(donusBlokSayi);
    // The glow and the burst take the new colour.
    block_parts::setLight(*m, true);
    block_parts::tintBurst(*m);

    VPuanEkle(centre);

    animBlok = centre;
    animyapbool = true;
    cekbool = true;
}

// Runs in two phases, the pull (cekbool) and then the rise (yerlesbool), which can start in the
// same call in which the pull ends. The neighbours, mergeturu and targets must stay untouched
// until then, since each call reads them again.
void KoordKontrol::VAnimYap() {
    if (!animyapbool) return;
    const float dt = rt().time().deltaTime();
    engine::Object* ust = ustBlok.get();
    engine::Object* sol = solBlok.get();
    engine::Object* sag = sagBlok.get();
    const bool hasUst = has(mergeturu, "ust"), hasSol = has(mergeturu, "sol"),
               hasSag = has(mergeturu, "sag");

    if (cekbool) {
        // Which neighbour's arrival ends the pull, and how fast the one above comes down.
        bool going;
        // One neighbour serves as the clock: left first, then right, then the one above. A side
        // block starts 124 away and stops within 20, so it travels about 104 units, some 0.22 s at
        // 480 a second. An empty Ref ends the pull at once.
        if (hasSol)
            going = sol && sol->localPosition.x < blokX - 20;
        else if (hasSag)
            going = sag && sag->localPosition.x > blokX + 20;
        else
            going = ust && ust->localPosition.y > blokY + 20;
        std::vector<engine::Object*> moving;
        if (hasUst && ust) moving.push_back(ust);
        if (hasSol && sol) moving.push_back(sol);
        if (hasSag && sag) moving.push_back(sag);
        if (going) {
            // The neighbours all start one cell away, so sharing the side speed brings the upper
            // block in together with the side ones.
            const float down = (hasSol || hasSag ? kPullSide : kPullUp) * dt;
            if (hasUst && ust) ust->localPosition.y -= down;
            if (hasSol && sol) sol->localPosition.x += kPullSide * dt;
            if (hasSag && sag) sag->localPosition.x -= kPullSide * dt;
            for (engine::Object* o : moving) {
                block_parts::setLight(*o, true);
                o->localScale = {kMergeScale, kMergeScale, kMergeScale};
            }
        } else {
            for (engine::Object* o : moving) {
                o->localScale = {1, 1, 1};
                VDisariAl(o);
            }
            cekbool = false;
            yerlesbool = true;
        }
    }

    if (yerlesbool) {
        engine::Object* c = animBlok.get();
        bool rising;
        if (hasUst) {
            const float stop = mergeturu == "ustsolsag" ? hedefyyy - 20 : hedefyyy - 10;
            rising = c && c->localPosition.y < stop;
            if (rising) {
                // With the right neighbour the centre climbs twice as fast as what hangs under it.
                if (mergeturu == "ustsag") lift(c, kRise * dt);
                for (const Ref& t : hedeflerGoList) lift(t.get(), kRise * dt);
            }
        } else if (hedeflerGoList.empty()) {
            rising = false;
        } else {
            // Each listed block rises by one cell at one speed, so the progress of this one stands
            // for them all.
            engine::Object* ref = hedefEnYuksekGo.get();
            rising = ref && ref->localPosition.y < hedefenuksekY - 20;
            if (rising)
                for (const Ref& t : hedeflerGoList) lift(t.get(), kRise * dt);
        }
        if (!rising) {
            if (c) {
                block_parts::setLight(*c, false);
                c->localScale = {1, 1, 1};
            }
            // Frame steps overshoot or fall short, so the exact cell centres are set before
            // VEtrafKontrol compares positions for equality.
            VHedefleriYerineAl();
            // Cleared before VEtrafKontrol, which may start the next merge through VMerge and set
            // animyapbool again; clearing it afterwards would stop the chain.
            animyapbool = false;
            yerlesbool = false;
            VEtrafKontrol(animBlok);
        }
    }
}

void KoordKontrol::VHedefleriYerineAl() {
    const size_t n = std::min(hedeflerGoList.size(), hedeflerYList.size());
    for (size_t i = 0; i < n; ++i)
        if (engine::Object* t = hedeflerGoList[i].get())
            t->localPosition = {t->localPosition.x, hedeflerYList[i], 0};
    hedeflerGoList.clear();
    hedeflerYList.clear();
}

void KoordKontrol::VBittiKontrol() {
    hedeflerGoList.clear();
    hedeflerYList.clear();
    etkilenenlerList.clear();
    mergeturu.clear();
    ussVar = ustBlokVar = solBlokVar = sagBlokVar = mergeVar = false;
    // yeniBlok can be empty here, as after a resumed turn with no thrown block.
    if (engine::Object* t = yeniBlok.get()) {
        block_parts::setLight(*t, false);
        t->localScale = {1, 1, 1};
    }
    VCombosayiKontrol();
    VCongratsKontrol();
    // Under a panel (a claim's follow-up after its clean-up, a pause opened mid-turn) the
    // buttons stay locked: the panel's close unlocks them.
    if (!boardOwned()) VButonlarAktif();
    VGameOverKontrol();
}
