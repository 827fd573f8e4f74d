#pragma once
#include "engine/behaviour.h"

// The full-screen tap-to-continue panel that ends every milestone claim. A press anywhere on it
// (the panel carries its own touch area) hands the board back.
class PanelTapToContinue : public engine::Behaviour {
  public:
    // The press on the panel: hide it, unlock the game-screen buttons, the board takes presses.
    void VPanelBasildi();
    // Unlocks the six game-screen buttons.
    void VButonlarAktif();
};
