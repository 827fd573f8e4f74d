#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads_simulated.h"
#include "engine/games_service.h"

namespace engine {
class Runtime;
}

namespace cli {

class RecordingFile;

// What a headless run is given: where its commands come from, its data and its view.
struct HeadlessRun {
    std::string script;  // empty: stdin
    std::string dataDir;
    uint64_t seed = 1;
    std::string scene;  // empty: the game's first scene
    int width = 720, height = 1280;
    engine::LocalGamesSettings games;
    bool reducedMotion = false;
    engine::AdOutcome ads = engine::AdOutcome::Reward;
    // Runs once the services and the recording are in place, before the game starts.
    std::function<void(engine::Runtime&)> prepare;
};

// Runs the game under the JSON-lines driver until its commands end. Returns the exit code.
int runHeadless(const HeadlessRun& run, RecordingFile& recording);

}  // namespace cli
