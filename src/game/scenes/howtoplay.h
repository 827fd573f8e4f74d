#pragma once

namespace engine {
class Runtime;
class Object;
}  // namespace engine

namespace game {

// The tutorial "howtoplay": the canvas with its manager, the framed play area with five columns
// and the scripted blocks, the finger, the praise pop-up, the final question and the buttons.
void buildHowToPlay(engine::Runtime& rt, engine::Object& root);

}  // namespace game
