// PLACEHOLDER for the main screen "Ana_Ekran", so that the game screen's Home actions have a
// scene to load: a title and one Play button that opens the game screen, which resumes a saved
// game. The real main screen replaces this file and its row in game.cpp.
#include "engine/runtime.h"
#include "game/persistence/keys.h"
#include "game/scenes/scene_kit.h"

namespace game {

void buildMainScreenPlaceholder(engine::Runtime& rt, engine::Object& root) {
    using namespace scene_kit;
    engine::Object& canvas = root.createChild("canvas");
    image(canvas, "arkaPlan", {0, 0, 0}, {720, 1280}, kBackground, Shape::Rect);
    label(canvas, "anaBaslik", {0, 260, 0}, "Upmerge", 96, kGold, {620, 120});
    button(canvas, "playB", {0, -60, 0}, {360, 120}, kGreen, "play", "Play", 48,
           [&rt] { rt.loadScene(keys::kOyunEkrani); });
}

}  // namespace game
