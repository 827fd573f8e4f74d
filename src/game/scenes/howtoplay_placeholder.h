#pragma once

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace game {

// PLACEHOLDER for the tutorial "howtoplay" until the real one lands: a title, and OK and Skip
// buttons that both open the game screen.
void buildHowtoplayPlaceholder(engine::Runtime& rt, engine::Object& root);

}  // namespace game
