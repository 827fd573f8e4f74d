// The revive's blink-and-remove: the blocks of the three lowest rows blink nine times and leave
// the board, then play goes on.
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"

void KoordKontrol::VRevive3blok() {
    blyansonList.clear();
    // Rows at y −372, −248 and −124. Columns fill from the top, so what stays has no gaps.
    for (const Ref& b : OyunYonet::oyundaBloklarList)
        if (b && b->localPosition.y > board::kReviveBandLow &&
            b->localPosition.y < board::kReviveBandHigh) {
            blyansonList.push_back(b);
            // Marked for the painter only: with reduced motion it shows the blink steadily.
            if (b->image()) b->image()->blinking = true;
        }
    gameoverbool = false;
    blyansonsayi = 0;
    blyansonbaslatbool = true;
    // Paid for now, so saved now: a process stopped during the blink comes back with the three
    // rows gone, not with a second game over.
    VBlokYerKaydet();
}

void KoordKontrol::VBlokYanSon() {
    if (!blyansonbaslatbool) return;
    if (blyansonsayi > 8) {
        blyansonbaslatbool = false;
        for (const Ref& b : blyansonList) {
            if (!b) continue;
            // A blink can end on the hidden phase; the pool hands out shown blocks.
            b->setActive(true);
            if (b->image()) b->image()->blinking = false;
            VDisariAl(b);
        }
        blyansonList.clear();
        // The line under the field follows the lowered board at once, not at the next turn.
        VAltCizgiRengi();
        VBlokYerKaydet();
        if (OyunYonet* oy = OyunYonet::instance) {
            const bool locked = AS_Yonetim::shownextblock != 1;
            OyunYonet::show(oy->showNextGemB, locked);
            OyunYonet::show(oy->showNextAdsB, locked);
        }
        // A pause opened during the blink keeps the screen: its close gives the board back.
        if (!boardOwned()) {
            VButonlarAktif();
            setBoardTouch(true);
        }
        return;
    }
    const float now = rt().time().realtime();
    if (now > blnext) {
        for (const Ref& b : blyansonList)
            if (b) b->setActive(!blyansonbool);
        blyansonbool = !blyansonbool;
        blnext = now + 0.13f;
        blyansonsayi += 1;
    }
}
