#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads_simulated.h"
#include "engine/games_service.h"

namespace engine {
class Runtime;
}

namespace frontend {

// The smallest window the player can make: every caption still reads there.
inline constexpr int kMinWindowWidth = 288, kMinWindowHeight = 512;

struct WindowOptions {
    std::string dataDir;  // empty: the platform's per-user folder
    std::string scene;    // first scene
    uint64_t seed = 0;    // 0: from the clock
    std::string font;     // empty: look in the usual font folders
    int frames = -1;      // quit after this many frames (-1: play until closed)
    int snapshotFrame = -1;
    std::string snapshotPath;
    int width = 450, height = 800;                      // until the window's own size is stored
    engine::LocalGamesSettings games;                   // our own games service
    bool reducedMotion = false;                         // asked for on the command line
    engine::AdOutcome ads = engine::AdOutcome::Reward;  // how the simulated ads end
    // Runs once the runtime exists, before it starts (a recorder attaches itself here).
    std::function<void(engine::Runtime&)> prepare;
};

// Plays the game in a window until it is closed. Returns the process exit code.
int runWindow(const WindowOptions& options);

}  // namespace frontend
