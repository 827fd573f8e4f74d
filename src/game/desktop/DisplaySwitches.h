#pragma once
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/object.h"

// The settings panel's reduced-motion and fullscreen switches. Like the music and sound switches
// they show their state by their pictures; the state itself is the runtime's presentation, which
// F11 and the command line change as well, so the pictures are brought up to date whenever the
// panel shows and while it is open.
class DisplaySwitches : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    Ref reducedMotionB, fullscreenB;
    engine::Image motionOn, motionOff, fullscreenOn, fullscreenOff;

    void onShow() override { showPictures(); }
    void update() override { showPictures(); }

    void toggleReducedMotion();
    void toggleFullscreen();
    void showPictures();
};
