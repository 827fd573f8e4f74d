#pragma once

namespace engine {
class Object;
class Runtime;
}  // namespace engine

namespace game {

// The main screen "Ana_Ekran": best score and diamonds, the title, Play, How to play, Settings,
// the leaderboard and Exit, the settings and exit panels, and the screen's music.
void buildMainScreen(engine::Runtime& rt, engine::Object& root);

}  // namespace game
