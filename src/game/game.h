#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

class SceneIndex;
class StateWriter;

// Registers every scene, sound clip and the process-start reset of the game's statics.
void registerGame(engine::Runtime& runtime);
// The scene the app opens on.
std::string firstScene();
// Every scene `--scene` can open, with what it is, in the screen table's order.
std::vector<std::pair<std::string, std::string>> sceneList();
// The game's part of the headless driver's "state" (beyond scene, frame, time, audio, log), into
// `out`. The caller keeps `index` from one answer to the next, so the objects reported are found
// once a scene rather than at every answer.
void writeState(StateWriter& out, engine::Runtime& runtime, SceneIndex& index);
// The top-level fields the game's part can have, on one screen or another.
std::vector<std::string> stateFields();
// The game's part as a JSON value, every object looked up afresh.
nlohmann::json stateSummary(engine::Runtime& runtime);

}  // namespace game
