#pragma once

namespace engine {
class Runtime;
class Object;
}  // namespace engine

namespace game {

// A small scene that exercises every engine path (button, touch area, animation, sound, a
// hidden object) for scenarios and the window until the game's own screens are the default.
void buildDemoScene(engine::Runtime& rt, engine::Object& root);

}  // namespace game
