#include "frontend/sdl/snapshot.h"

#include <cmath>

#include "engine/runtime.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/software_target.h"

namespace frontend {

// The picture is the runtime's view (the headless --screen size), drawn as the window would
// draw it, by the software renderer in a window's pixel format: no display is needed.
bool saveSnapshot(engine::Runtime& runtime, const std::string& path, std::string& error) {
    if (!runtime.root()) {
        error = "snapshot: no scene is running";
        return false;
    }
    int w = static_cast<int>(std::lround(runtime.input().screenWidth()));
    int h = static_cast<int>(std::lround(runtime.input().screenHeight()));
    SoftwareTarget target(w, h, SoftwareTarget::kWindowFormat);
    if (!target.valid()) {
        error = "snapshot: " + target.error();
        return false;
    }
    FontFile font;
    std::string why;
    if (!loadFont("", font, why))
        runtime.log().once("snapshot.font", "snapshot: " + why + "; labels are left out");
    Painter painter(target.renderer(), font, &runtime.log(), target.format());
    painter.setReducedMotion(runtime.presentation().reducedMotion);
    painter.setTarget(target.surface());
    painter.draw(*runtime.root(), View{0, 0, static_cast<float>(w), static_cast<float>(h)}, w, h);
    return target.savePng(path, error);
}

}  // namespace frontend
