#pragma once
#include "engine/behaviour.h"

// The handlers the game screen's buttons call. Everything they touch is reached through the
// screen's manager and the board controller.
class OE_Butonlar : public engine::Behaviour {
  public:
    // The cancel control of smash mode: back to play, nothing charged.
    void VButCancelSmash();
};
