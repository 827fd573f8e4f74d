#include "game/gamescreen/OE_Butonlar.h"

#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"

void OE_Butonlar::VButCancelSmash() {
    KoordKontrol* kk = KoordKontrol::instance;
    OyunYonet* oy = OyunYonet::instance;
    if (!kk || !oy) return;
    kk->setBoardTouch(true);
    OyunYonet::show(oy->altKisim, true);
    OyunYonet::show(oy->ustKisim, true);
    OyunYonet::show(oy->smasHText, false);
    OyunYonet::show(KoordKontrol::blokumuz, true);
    kk->VOnizlemeKurali();
    kk->VButonlarAktif();
    kk->VCollidersKapat();
    // Smash mode is over: a block press must not smash until the button is pressed again.
    KoordKontrol::patlatilabilirbool = false;
}
