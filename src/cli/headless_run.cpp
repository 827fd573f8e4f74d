#include "cli/headless_run.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/recording_file.h"
#include "engine/runtime.h"
#include "engine/stop_signals.h"
#include "frontend/headless/driver.h"
#include "game/game.h"
#include "game/rewards/simulated_ads.h"
#include "sim/replay/digest.h"
#include "sim/replay/recorder.h"

namespace cli {

namespace {

// The step of the frame that carries a quit a signal asked for: the driver's default step.
constexpr float kQuitFrameSeconds = 1.0f / 60.0f;

}  // namespace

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
    if (run.prepare) run.prepare(runtime);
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
    // From here on the driver asks between frames and lines; before, a signal ends the process
    // as usual (a start stuck on a damaged store can still be stopped).
    const engine::StopSignals signals;
    frontend::Driver driver(runtime, first);
    // The fingerprint the recordings carry, for comparing runs (the browser build's too).
    driver.addCommand("digest", [&runtime](const nlohmann::json&) {
        return nlohmann::json{{"ok", true}, {"digest", sim::stateDigest(runtime).toJson()}};
    });
    if (sim::Recorder* r = recording.recorder())
        driver.setCommandListener([r](const nlohmann::json& cmd) { r->driverCommand(cmd); });
    driver.setStopRequest([] { return engine::StopSignals::caught() != 0; });
    int code = 0;
    if (run.script.empty()) {
        code = driver.run(std::cin, std::cout, std::cerr);
    } else {
        std::ifstream in(run.script);
        if (!in) {
            std::cerr << "upmerge: cannot read script " << run.script << "\n";
            return 2;
        }
        code = driver.run(in, std::cout, std::cerr);
    }
    // A signal ends the game as the app's quit does: the quit goes to the game, which saves in
    // the frame that carries it, and the run ends normally.
    if (const int signal = engine::StopSignals::caught();
        signal && runtime.running() && !runtime.quitRequested()) {
        std::cerr << "upmerge: " << strsignal(signal) << ": quitting\n";
        runtime.postAppEvent(engine::AppEvent::Quit);
        runtime.frame(kQuitFrameSeconds);
    }
    return code;
}

}  // namespace cli
