#include "game/rewards/game_screen_offers.h"

#include "game/gamescreen/KisaMesaj.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"

namespace oe_reklam {

void dokunmaKapat(const engine::ObjectRef& oyunAlani) {
    if (engine::Object* a = oyunAlani.get(); a && a->touchArea()) a->touchArea()->enabled = false;
}

void tahtayiGeriVer() {
    OE_Butonlar::VOyunaDon();
    if (OyunYonet* oy = OyunYonet::instance) oy->VKisaMesaj(kReklamYokMetni);
}

void panelleriKapat(const engine::ObjectRef& panelNoDiamond,
                    const engine::ObjectRef& panelTapToContinue) {
    OyunYonet::show(panelNoDiamond, false);
    // The no-diamonds panel of a revive keeps the game-over panel as the last open one: the
    // tap-to-continue panel would hand a board that is over back to play.
    if (OyunYonet::sonAcikPanelAcik && OyunYonet::sonAcikPanel) {
        OyunYonet::show(OyunYonet::sonAcikPanel, true);
        return;
    }
    OyunYonet::show(panelTapToContinue, true);
}

}  // namespace oe_reklam
