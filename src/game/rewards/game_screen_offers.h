#pragma once
#include "engine/object.h"

// What the game screen's three offers that switch the board off share: the switch itself, the
// give-back when there is no ad, and the panels after an ad.
namespace oe_reklam {

// Switches the play area's touch off, as those offers do before they look at their ad.
void dokunmaKapat(const engine::ObjectRef& oyunAlani);
// No ad to show, or it could not show: the board and the buttons come back unless something
// else owns the screen (a panel, a turn playing out), and a short "No ad available" shows.
void tahtayiGeriVer();
// After an ad closed or rewarded: the no-diamonds panel gives way to the tap-to-continue panel,
// which hands the board back; or, when the no-diamonds panel was opened over the game-over
// panel, to that panel again, as closing the no-diamonds panel would.
void panelleriKapat(const engine::ObjectRef& panelNoDiamond,
                    const engine::ObjectRef& panelTapToContinue);

}  // namespace oe_reklam
