#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/balance/game_result.h"
#include "sim/balance/play_options.h"

namespace sim {

struct RunOptions {
    uint64_t games = 100;
    uint64_t seed = 1;  // game i plays from seed + i
    int jobs = 1;
    PlayOptions play;
    // Real seconds a worker may go without a word (a heartbeat comes every 64 throws) before
    // its game counts as stuck and the worker is replaced.
    double silenceSeconds = 60;
    // Asked between rounds; true ends the run at once: every worker is stopped and its scratch
    // folder removed, and the games not finished are left without a result.
    std::function<bool()> stop;
};

// How the run is going: games finished, throws made in them, throws made in games still going.
using RunProgress = std::function<void(uint64_t done, uint64_t throwsDone, uint64_t throwsLive)>;

// Plays games 0 … games−1 on `jobs` worker processes and returns their results in game order.
//
// Workers are processes, not threads: the game keeps its state in process-wide statics, so two
// games can never share a process. Each worker is a fork of this process made before any game
// has run, so it starts clean without an exec; games are handed out one at a time as workers
// come free, which keeps long and short games evenly spread. A game that goes silent (stuck
// inside a frame) is reported as stuck with its seed, and its worker replaced. A game with no
// result (the run was stopped) has an empty `end`.
std::vector<GameResult> runGames(const RunOptions& options, const RunProgress& progress);

}  // namespace sim
