#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

// Registers every scene, sound clip and the process-start reset of the game's statics.
void registerGame(engine::Runtime& runtime);
// The scene the app opens on.
std::string firstScene();
// Every scene `--scene` can open, with what it is, in the screen table's order.
std::vector<std::pair<std::string, std::string>> sceneList();
// The game summary the headless driver's "state" answers (beyond scene, frame, time, audio, log).
nlohmann::json stateSummary(engine::Runtime& runtime);

}  // namespace game
