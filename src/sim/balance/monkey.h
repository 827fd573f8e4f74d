#pragma once
#include <cstdint>

#include "sim/balance/game_result.h"
#include "sim/balance/play_options.h"

namespace sim {

// A game played by a monkey: at random frames it taps any control a finger could press or a
// random point of the board, throws, presses keys (the back key, P, M, S, Space, the digits, Tab,
// Enter) and sends the app's pause, resume and focus events, also while a block flies and a
// chain plays. After every frame the safe-point watch looks at the game; the first fault ends
// it as "broken", a game with no way forward for a while as "stuck", and one that used up its
// actions as "capped".
GameResult playMonkey(uint64_t game, uint64_t seed, const PlayOptions& options);

}  // namespace sim
