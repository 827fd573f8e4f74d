#pragma once
#include "engine/behaviour.h"

// The tutorial's three buttons. None of them writes a key: the game screen marks itself as seen
// when it opens, so a tutorial left unfinished is offered again at the next Play.
class htp_Butonlar : public engine::Behaviour {
  public:
    void VButReplay();  // the tutorial again from its first step
    void VButOK();      // on to the game
    void VButSkip();    // on to the game, at any time before the final question
};
