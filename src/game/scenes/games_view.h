#pragma once
#include <functional>

#include "engine/vec.h"

namespace engine {
class Object;
}  // namespace engine
class GPlayGames;

namespace game {

// A screen's games-service objects: the controller "gPlayGames" with its sign-in error text
// "girisHataT" at `errorAt` and the leaderboard view "leaderboardPanel". Built last on the canvas,
// so the view covers everything else.
GPlayGames& buildGamesService(engine::Object& canvas, engine::Vec3 errorAt);

// The click of a leaderboard button: the screen's controller opens the leaderboard. It is found
// at the time of the click, so the button may be built before it.
std::function<void()> showLeaderboards(engine::Object& canvas);

}  // namespace game
