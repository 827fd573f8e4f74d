#pragma once
#include <nlohmann/json_fwd.hpp>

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
// The driver's view of the tutorial: its blocks, finger, columns, pop-up, question and buttons.
void addTutorialState(nlohmann::json& state, engine::Runtime& rt);
// The screen's music player: playing, paused, volumeScale, clip and position (seconds); all off
// in a scene without one.
void addMusicState(nlohmann::json& state, engine::Runtime& rt);
// The games service on a screen that holds its controller: signed in or not, the sign-in error
// text, and the leaderboard view (shown, subtitle, the player's best, its rows).
void addGamesState(nlohmann::json& state, engine::Runtime& rt);

}  // namespace game
