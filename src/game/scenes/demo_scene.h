#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
class Object;
}  // namespace engine

namespace game {

// A small scene that exercises every engine path (button, touch area, animation, sound, a
// hidden object) for the engine's scenario and the window tests; the game never opens it.
void buildDemoScene(engine::Runtime& rt, engine::Object& root);
// The demo's part of the driver's state: its button, tile, counter, hidden object and pulse.
void summariseDemoScene(nlohmann::json& state, engine::Runtime& rt);

}  // namespace game
