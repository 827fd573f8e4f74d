#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Runtime;
}

namespace game {

// Registers every scene, sound clip and the process-start reset of the game's statics.
void registerGame(engine::Runtime& runtime);
// The scene the app opens on.
std::string firstScene();
// The game summary the headless driver's "state" answers (beyond scene, frame, time, audio, log).
nlohmann::json stateSummary(engine::Runtime& runtime);

}  // namespace game
