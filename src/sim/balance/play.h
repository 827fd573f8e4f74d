#pragma once
#include <cstdint>
#include <functional>

#include "sim/balance/game_result.h"
#include "sim/balance/play_options.h"

namespace engine {
class RuntimeObserver;
}

namespace sim {

// Told how far a game has got, every few throws (a worker's heartbeat).
using Progress = std::function<void(int throws)>;

// Plays one whole game with a bot, from a new player's first game screen to the game-over
// panel's Again, and says what it came to. The game is over when the bot does not (or cannot)
// revive; it stops as "capped" at the throw limit, and as "stuck" when nothing changes for the
// stall time (a panel nobody answers, a touch that never comes back). `observer`, when given,
// hears the game as a recorder does.
GameResult playGame(uint64_t game, uint64_t seed, const PlayOptions& options,
                    const Progress& progress = nullptr,
                    engine::RuntimeObserver* observer = nullptr);

}  // namespace sim
