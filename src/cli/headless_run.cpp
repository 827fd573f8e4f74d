#include "cli/headless_run.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "cli/recording_file.h"
#include "engine/runtime.h"
#include "frontend/headless/driver.h"
#include "game/game.h"
#include "game/rewards/simulated_ads.h"
#include "sim/digest.h"
#include "sim/recorder.h"

namespace cli {

int runHeadless(const HeadlessRun& run, RecordingFile& recording) {
    engine::Runtime::Options options;
    options.data = engine::DataFolder(run.dataDir);
    options.seed = run.seed;
    options.viewWidth = static_cast<float>(run.width);
    options.viewHeight = static_cast<float>(run.height);
    options.reducedMotion = run.reducedMotion;
    engine::Runtime runtime(options);
    runtime.setGamesService(std::make_unique<engine::LocalGamesService>(runtime, run.games));
    game::registerGame(runtime);
    rewards::useSimulatedAds(runtime, run.ads);
    recording.attach(runtime);
    std::string first = run.scene.empty() ? game::firstScene() : run.scene;
    if (!runtime.hasScene(first)) {
        std::cerr << "upmerge: unknown scene \"" << first << "\"\n";
        return 2;
    }
    std::string error;
    if (!runtime.start(first, error)) {
        std::cerr << "upmerge: " << error << "\n";
        return 2;
    }
    frontend::Driver driver(runtime, first);
    // The fingerprint the recordings carry, for comparing runs (the browser build's too).
    driver.addCommand("digest", [&runtime](const nlohmann::json&) {
        return nlohmann::json{{"ok", true}, {"digest", sim::digestOf(runtime).toJson()}};
    });
    if (sim::Recorder* r = recording.recorder())
        driver.setCommandListener([r](const nlohmann::json& cmd) { r->driverCommand(cmd); });
    if (run.script.empty()) return driver.run(std::cin, std::cout, std::cerr);
    std::ifstream in(run.script);
    if (!in) {
        std::cerr << "upmerge: cannot read script " << run.script << "\n";
        return 2;
    }
    return driver.run(in, std::cout, std::cerr);
}

}  // namespace cli
