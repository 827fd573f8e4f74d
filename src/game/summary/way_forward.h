#pragma once
#include <string>

namespace engine {
class Runtime;
}

namespace game {

// Empty when the player can move the game on now: the board takes a press, or a shown,
// interactable control (or a panel that takes a press itself) is on top where a finger would
// press it; otherwise what the screen offers instead. Switches and help never count: they
// change a setting or explain, and leave the game where it was.
std::string wayForward(engine::Runtime& rt);

}  // namespace game
