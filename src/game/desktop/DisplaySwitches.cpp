/*
 * Hands each switch press to display_settings, then redraws both pictures from the runtime's
 * presentation, so they show the state actually in force rather than a guess at the toggle's
 * result.
 */
#include "game/desktop/DisplaySwitches.h"

#include "engine/runtime.h"
#include "game/desktop/display_settings.h"

namespace {

// A button that is gone or has no image is skipped, so one missing switch does not stop the other.
void showPicture(const engine::ObjectRef& button, bool on, const engine::Image& onPicture,
                 const engine::Image& offPicture) {
    engine::Object* o = button.get();
    engine::Image* image = o ? o->image() : nullptr;
    if (!image) return;
    // Only the picture changes, as with the music and sound switches.
    const engine::Image& p = on ? onPicture : offPicture;
    image->color = p.color;
    image->shape = p.shape;
    image->icon = p.icon;
}

}  // namespace

void DisplaySwitches::toggleReducedMotion() {
    display_settings::toggleReducedMotion(rt());
    showPictures();
}

void DisplaySwitches::toggleFullscreen() {
    display_settings::toggleFullscreen(rt());
    showPictures();
}

void DisplaySwitches::showPictures() {
    // Also reached from onShow and update, so it leaves before touching rt() while bound() is
    // false.
    if (!bound()) return;
    const engine::Presentation& p = rt().presentation();
    showPicture(reducedMotionB, p.reducedMotion, motionOn, motionOff);
    showPicture(fullscreenB, p.fullscreen, fullscreenOn, fullscreenOff);
}
