// PLACEHOLDER scene for "howtoplay", so the main screen's routes lead somewhere until the scripted
// tutorial replaces this file and its row in the scene table.
#include "game/scenes/howtoplay_placeholder.h"

#include "engine/runtime.h"
#include "game/persistence/keys.h"
#include "game/scenes/scene_kit.h"

namespace game {

void buildHowtoplayPlaceholder(engine::Runtime& rt, engine::Object& root) {
    using namespace scene_kit;
    engine::Object& canvas = root.createChild("canvas");
    image(canvas, "arkaPlan", {0, 0, 0}, {720, 1280}, kBackground, engine::Shape::Rect);
    label(canvas, "htpTitle", {0, 420, 0}, "How to play", 72, kGold, {640, 100});
    label(canvas, "htpPlaceholder", {0, 120, 0}, "The tutorial is not in this build yet.", 30,
          kMuted, {620, 50});
    auto toGame = [&rt] { rt.loadScene(keys::kOyunEkrani); };
    button(canvas, "htpOkB", {0, -300, 0}, {420, 120}, kGreen, "check", "OK", 48, toGame);
    button(canvas, "htpSkipB", {0, -450, 0}, {300, 84}, kSlot, "play", "Skip", 34, toGame);
}

}  // namespace game
