#pragma once
#include <nlohmann/json_fwd.hpp>

#include "game/summary/scene_index.h"
#include "game/summary/state_writer.h"

namespace engine {
class Runtime;
}

namespace game {

// The driver's view of the board: board, current, next, thrown, touch.
void writeBoardState(StateWriter& out, engine::Runtime& rt);
// Every shared progress and switch static by its name.
nlohmann::json progressSummary();
// The driver's view of the rest of the screen: progress, panels, buttons, labels.
void writeScreenState(StateWriter& out, const SceneIndex& index);
// The driver's view of the tutorial: its blocks, finger, columns, pop-up, question and buttons.
void writeTutorialState(StateWriter& out, engine::Runtime& rt);
// The screen's music player: playing, paused, volumeScale, clip and position (seconds); all off
// in a scene without one.
void writeMusicState(StateWriter& out, const SceneIndex& index);
// The same as a JSON value, under "music" in `state`.
void addMusicState(nlohmann::json& state, engine::Runtime& rt);
// The games service on a screen that holds its controller: signed in or not, the sign-in error
// text, and the leaderboard view (shown, subtitle, the player's best, its rows).
void writeGamesState(StateWriter& out, engine::Runtime& rt, const SceneIndex& index);

}  // namespace game
