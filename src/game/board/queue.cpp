// The queue of waiting blocks: drawing values from the spawn range, promoting the next block after
// a throw, the grow-in of a new current block, and the crown when the screen opens.
#include <algorithm>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"
#include "game/values/ladder.h"

namespace {

constexpr engine::Vec3 kCurrentPos{0, -430, 0};
constexpr engine::Vec3 kNextPos{-168, -413.5f, 0};
constexpr float kNextScale = 0.6f;
constexpr float kGrowStart = 0.35f;
constexpr float kGrowRate = 9.3f;  // scale a second

// The spawn range below the millions: first step, step after the last, below which highest block.
struct Band {
    float below;
    int bas, son;
};
// Ordered by rising limit, because VBlokAraligi takes the first row whose limit is above the
// highest block. The limit itself is excluded: 512 gives steps 0 to 4, while 1024 falls to the
// next row and gives 0 to 5.
constexpr Band kBands[] = {
    {1024, 0, 5},  {2048, 0, 6},   {8192, 0, 7},    {16000, 1, 7},   {32000, 1, 8},
    {64000, 2, 8}, {128000, 3, 9}, {256000, 3, 10}, {512000, 4, 11}, {1000000, 5, 12},
};

}  // namespace

void KoordKontrol::VBlokAraligi(float uebsayi) {
    for (const Band& b : kBands)
        if (uebsayi < b.below) {
            AS_Yonetim::bloksayiBas = b.bas;
            AS_Yonetim::bloksayiSon = b.son;
            return;
        }
    if (uebsayi >= 999999995904.0f) {  // "inf", the float nearest 10^12, or more
        AS_Yonetim::bloksayiBas = 26;
        AS_Yonetim::bloksayiSon = 33;
        return;
    }
    // From "1m" on only the ladder's own values move the range; anything else keeps it.
    for (int i = 0; i < 10; ++i) {
        // Scaling by a power of two is exact in float here, so the equality tests hold. For
        // 8000000, i is 3 and the range becomes 9 and 16; for 1000000000, i is 0 and it becomes 16
        // and 23.
        const float p = static_cast<float>(1 << i);
        if (uebsayi == 1000000.0f * p) {
            AS_Yonetim::bloksayiBas = 6 + i;
            AS_Yonetim::bloksayiSon = 13 + i;
            return;
        }
        if (uebsayi == 1000000000.0f * p) {
            AS_Yonetim::bloksayiBas = 16 + i;
            AS_Yonetim::bloksayiSon = 23 + i;
            return;
        }
    }
}

// Draws a value for blokGo, dresses the block to match, places it by role and moves it from the
// pool to the waiting list. A role other than the two names below still gets a value and leaves
// the pool, but gets no position.
void KoordKontrol::VYblok(Ref blokGo, const std::string& hangiBlok) {
    engine::Object* b = blokGo.get();
    if (!b) return;
    engine::Log& log = rt().log();

    VBlokAraligi(AS_Yonetim::uebsayi);
    rt().prefs().setInt(keys::bloksayibas.name, AS_Yonetim::bloksayiBas);
    rt().prefs().setInt(keys::bloksayison.name, AS_Yonetim::bloksayiSon);
    blokSayiindis = rt().random().range(AS_Yonetim::bloksayiBas, AS_Yonetim::bloksayiSon);

    const engine::Color stored = ladder::colorAt(blokSayiindis, &log);
    r_RGB = stored.r;
    g_RGB = stored.g;
    b_RGB = stored.b;
    blockColor = ladder::paintColor(stored);
    blokSayi = ladder::numberAt(blokSayiindis, &log);

    if (b->image()) b->image()->color = blockColor;
    b->tag = ladder::tagAt(blokSayiindis, &log);
    block_parts::setLabel(*b, ladder::textAt(blokSayiindis, &log));
    if (OyunYonet* m = OyunYonet::instance; m && m->canvasimiz) b->setParent(m->canvasimiz.get());

    if (hangiBlok == "oyunblok") {
        blokumuz = blokGo;
        b->localPosition = kCurrentPos;
        // Copied because the next call overwrites blokSayi, blokSayiindis and blockColor, and for
        // the first pair that call follows immediately.
        y_blokSayi = blokSayi;
        y_blokSayiindis = blokSayiindis;
        y_blokColor = blockColor;
    }
    if (hangiBlok == "sonrakiblok") {
        sonrakiblokumuz = blokGo;
        b->localPosition = kNextPos;
        b->localScale = {kNextScale, kNextScale, kNextScale};
        y_sonrBlokSayi = blokSayi;
        y_sonrBlokSayiindis = blokSayiindis;
        y_sonrBlokColor = blockColor;
    }
    araBloklarList.push_back(blokGo);
    auto& pool = OyunYonet::disardaBloklarList;
    // The first pair is drawn by two calls in a row, so this block must be out of the pool before
    // the second one picks.
    if (auto it = std::find(pool.begin(), pool.end(), blokGo); it != pool.end()) pool.erase(it);
}

// Driven by two flags: yenibolusturanim asks for a new current block, and yenibanimbaslat runs its
// grow-in, which begins in the same call and goes on over later ones.
void KoordKontrol::VYeniBlokOlustur() {
    if (yenibolusturanim) {
        // Both waiting blocks come from the pool; if it cannot give them, nothing changes and the
        // draw is tried again next frame.
        const size_t need = ilkblokuretim ? 1 : 2;
        if (OyunYonet::disardaBloklarList.size() < need) {
            VHavuzKurudu();
            return;
        }
        if (ilkblokuretim) {
            // The promotion, with its number, step and colour, has to come before the VYblok call
            // below, which overwrites sonrakiblokumuz and the y_sonrBlok fields.
            blokumuz = sonrakiblokumuz;
            if (engine::Object* c = blokumuz.get()) {
                c->localScale = {1, 1, 1};
                c->localPosition = kCurrentPos;
            }
            y_blokSayiindis = y_sonrBlokSayiindis;
            y_blokSayi = y_sonrBlokSayi;
            y_blokColor = y_sonrBlokColor;
            VYblok(VHavuzBasi(), "sonrakiblok");
            VOnizlemeKurali();
        } else {
            VYblok(VHavuzBasi(), "oyunblok");
            VYblok(VHavuzBasi(), "sonrakiblok");
            VOnizlemeKurali();
            ilkblokuretim = true;
        }
        if (engine::Object* c = blokumuz.get()) {
            c->setActive(true);
            if (c->touchArea()) c->touchArea()->enabled = false;
            c->localScale = {kGrowStart, kGrowStart, 0};
        }
        yenibolusturanim = false;
        yenibanimbaslat = true;
    }
    if (yenibanimbaslat) {
        engine::Object* c = blokumuz.get();
        // From 0.35 at 9.3 a second, 0.9 is reached in about 0.06 s. A long frame can carry the
        // scale past 1; the next call sets it to exactly 1. A missing block just ends the
        // animation.
        if (c && c->localScale.x < 0.9f) {
            c->localScale.x += kGrowRate * rt().time().deltaTime();
            c->localScale.y += kGrowRate * rt().time().deltaTime();
        } else {
            if (c) c->localScale = {1, 1, 0};
            yenibanimbaslat = false;
        }
    }
}

// Crowns one block with the highest number, the first in board order when several have it. Below
// the milestone it leaves crowns as they are; otherwise it takes them all off first, so if no
// block matches, none keeps one.
void KoordKontrol::VCrownTak() {
    if (AS_Yonetim::uebsayi < ladder::kMilestoneNumber) return;
    for (const Ref& r : OyunYonet::oyundaBloklarList)
        if (engine::Object* b = r.get()) block_parts::setCrown(*b, false);
    for (const Ref& r : OyunYonet::oyundaBloklarList) {
        engine::Object* b = r.get();
        if (b && VTagSayiCevir(b->tag) == AS_Yonetim::uebsayi) {
            block_parts::setCrown(*b, true);
            return;
        }
    }
}
