#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace game {

// The driver's view of the board: board, current, next, thrown, touch.
void addBoardState(nlohmann::json& state, engine::Runtime& rt);
// Every shared progress and switch static by its name.
nlohmann::json progressSummary();
// The driver's view of the rest of the screen: progress, panels, buttons, labels.
void addScreenState(nlohmann::json& state, engine::Runtime& rt);

}  // namespace game
