#include "game/gamescreen/PanelTapToContinue.h"

#include "engine/object.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"

void PanelTapToContinue::VPanelBasildi() {
    object().setActive(false);
    KoordKontrol* kk = KoordKontrol::instance;
    // A clean-up's merge may have reached a new milestone meanwhile: its panel keeps the screen.
    if (kk && kk->boardOwned()) return;
    VButonlarAktif();
    // A clean-up's merges may still be playing out; their end hands the board back.
    if (kk && !kk->turnRunning()) kk->setBoardTouch(true);
}

void PanelTapToContinue::VButonlarAktif() {
    OyunYonet::setButtonsInteractable(true);
}
