// upmerge: plays in a window, runs headless under the JSON-lines driver, or reads and writes
// board files.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>

#include "engine/runtime.h"
#include "engine/user_folder.h"
#include "frontend/headless/driver.h"
#include "frontend/sdl/window.h"
#include "game/game.h"
#include "game/persistence/save_cli.h"
#include "game/rewards/simulated_ads.h"
#include "sim/recorder.h"
#include "sim/replay.h"
#include "sim/sim_command.h"

namespace {

// The data folder when none is given: the per-user XDG data folder, into which an earlier
// build's folder is moved on first use.
std::string defaultDataDir() {
    engine::UserFolder folder = engine::prepareUserDataFolder(
        engine::userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    if (!folder.note.empty()) std::cerr << "upmerge: " << folder.note << "\n";
    return folder.path.empty() ? "upmerge-data" : folder.path.string();
}

// Our own games service as the command line sets it up; its scores are dated by the wall clock.
engine::LocalGamesSettings gamesSettings(const std::string& outcome, const std::string& player) {
    engine::LocalGamesSettings s;
    s.signInSucceeds = outcome != "fail";
    s.playerName = player;
    s.clock = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    return s;
}

// One process per data folder: a second one on the same folder would tear its files. False
// (with the message printed) when another process holds the folder; the lock lasts as long as
// `lock` does. A folder that cannot be locked for another reason is left to the start-up checks,
// which say what is wrong with it.
bool lockDataFolder(engine::FolderLock& lock, const std::string& dir) {
    std::string error;
    if (lock.acquire(dir, error) != engine::FolderLock::Result::Busy) return true;
    std::cerr << "upmerge: already running on " << dir << "\n";
    return false;
}

// --record FILE: the file is opened before the game starts, so a bad path is told at once. The
// recorder outlives the runtime it listens to.
struct Recording {
    std::ofstream out;
    std::unique_ptr<sim::Recorder> recorder;
    // Empty when recording (or not asked to), else the message.
    std::string open(const std::string& file) {
        if (file.empty()) return {};
        out.open(file, std::ios::trunc);
        if (!out) return "cannot write the recording " + file;
        recorder = std::make_unique<sim::Recorder>(out, UPMERGE_VERSION);
        return {};
    }
};

int runHeadless(const std::string& script, const std::string& dataDir, uint64_t seed,
                const std::string& scene, int width, int height,
                const engine::LocalGamesSettings& games, bool reducedMotion, engine::AdOutcome ads,
                Recording& recording) {
    engine::Runtime::Options options;
    options.data = engine::DataFolder(dataDir);
    options.seed = seed;
    options.viewWidth = static_cast<float>(width);
    options.viewHeight = static_cast<float>(height);
    options.reducedMotion = reducedMotion;
    engine::Runtime runtime(options);
    runtime.setGamesService(std::make_unique<engine::LocalGamesService>(runtime, games));
    game::registerGame(runtime);
    rewards::useSimulatedAds(runtime, ads);
    if (recording.recorder) recording.recorder->attach(runtime);
    std::string first = scene.empty() ? game::firstScene() : scene;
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
    if (sim::Recorder* r = recording.recorder.get())
        driver.setCommandListener([r](const nlohmann::json& cmd) { r->driverCommand(cmd); });
    if (script.empty()) return driver.run(std::cin, std::cout, std::cerr);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "upmerge: cannot read script " << script << "\n";
        return 2;
    }
    return driver.run(in, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Upmerge: throw blocks up, merge equal neighbours."};
    app.set_version_flag("--version", std::string("upmerge ") + UPMERGE_VERSION);
    bool headless = false;
    std::string script, dataDir, scene, screen = "720x1280", font, snapshotPath;
    uint64_t seed = 0;
    int frames = -1, snapshotFrame = -1;
    app.add_flag("--headless", headless, "Run without a window, driven by JSON lines on stdin");
    app.add_option("--script", script, "Read driver commands from this file (with --headless)")
        ->check(CLI::ExistingFile);
    app.add_option("--data-dir", dataDir,
                   "Folder for settings and the board file (default: $XDG_DATA_HOME/upmerge, "
                   "or ~/.local/share/upmerge)");
    app.add_option("--seed", seed, "Random seed (0: from the clock in the window, 1 headless)");
    app.add_option("--scene", scene, "First scene");
    app.add_option("--screen", screen, "Headless view size WxH in pixels")->default_str("720x1280");
    app.add_option("--font", font, "TrueType font for labels");
    app.add_option("--frames", frames, "Quit the window after N frames")
        ->check(CLI::PositiveNumber);
    std::string gamesOutcome = "ok", gamesPlayer;
    app.add_option("--games", gamesOutcome, "How a sign-in to the games service ends: ok or fail")
        ->check(CLI::IsMember({"ok", "fail"}))
        ->default_str("ok");
    app.add_option("--games-player", gamesPlayer,
                   "The games service's display name (default: the login name)");
    std::string adsOutcome = "reward";
    app.add_option("--ads", adsOutcome,
                   "How the simulated ads end: reward, close (before the reward), fail (to "
                   "show) or unfilled (never load)")
        ->check(CLI::IsMember({"reward", "close", "fail", "unfilled"}))
        ->default_str("reward");
    std::vector<std::string> snapshot;
    app.add_option("--snapshot-at", snapshot, "Save the window's frame N as a PNG: N FILE")
        ->expected(2);

    std::string recordFile;
    app.add_option("--record", recordFile,
                   "Record the game (seed, every input with its frame, frame times) to FILE");

    auto* replay = app.add_subcommand("replay", "Play a recording headless, print the final state");
    std::string replayFile;
    bool replayCheck = false;
    replay->add_option("FILE", replayFile, "The recording")->required();
    replay->add_flag("--check", replayCheck,
                     "Compare the state with the recorded one every 60 frames; name the first "
                     "frame that differs");

    auto* simulate = app.add_subcommand("sim", "Let bots play whole games headless; report");
    sim::SimCommand simCommand;
    std::string simBot = "greedy", simRevive = "never", simClaim = "plain", simSmash = "never";
    bool simPreview = false, simNoBar = false;
    simulate->add_option("--games", simCommand.run.games, "Games to play")
        ->check(CLI::Range(uint64_t{1}, uint64_t{100000000}));
    simulate->add_option("--bot", simBot, "random, greedy or lookahead")
        ->check(CLI::IsMember({"random", "greedy", "lookahead"}));
    simulate->add_option("--seed", simCommand.run.seed, "Seed of the first game (game i: +i)");
    simulate->add_option("--jobs", simCommand.run.jobs, "Worker processes")
        ->check(CLI::Range(1, 256));
    simulate->add_option("--revive", simRevive, "never, or diamonds when the balance allows")
        ->check(CLI::IsMember({"never", "diamonds"}));
    simulate->add_option("--claim", simClaim, "The milestone button: plain or x3")
        ->check(CLI::IsMember({"plain", "x3"}));
    simulate->add_option("--smash", simSmash, "never, or rescue when every throw would end it")
        ->check(CLI::IsMember({"never", "rescue"}));
    simulate->add_flag("--preview", simPreview, "Buy the next-block preview when affordable");
    simulate
        ->add_option("--depth", simCommand.run.play.depth,
                     "lookahead: throws searched (the second only with the preview)")
        ->check(CLI::Range(1, 3));
    simulate
        ->add_option("--max-throws", simCommand.run.play.maxThrows,
                     "Stop a game at this many throws (capped)")
        ->check(CLI::PositiveNumber);
    simulate
        ->add_option("--stall", simCommand.run.play.stallSeconds,
                     "Seconds of game time without change before a game counts as stuck")
        ->check(CLI::PositiveNumber);
    simulate->add_option("--ignore", simCommand.run.play.ignore,
                         "A panel the bot never answers (makes a game stuck on purpose)");
    simulate->add_option("--out", simCommand.out,
                         "Write games.csv, diamonds.csv and report.html into this folder");
    simulate->add_option("--record", simCommand.record, "With --games 1: record the game");
    simulate->add_flag("--no-progress", simNoBar, "No progress bar on the terminal");

    bool reducedMotion = false;
    app.add_flag("--reduced-motion", reducedMotion,
                 "No particles, glows or flashes (the settings switch, for this run)");
    // What --scene takes and where the game keeps its data, worked out only when asked for.
    app.footer([&dataDir] {
        std::string text = "Scenes (--scene):\n";
        for (const auto& [name, what] : game::sceneList())
            text += "  " + name + std::string(name.size() < 13 ? 13 - name.size() : 1, ' ') + what +
                    "\n";
        text += "Data folder (settings and the board file): ";
        // Named, not made: asking for help moves and creates nothing.
        text +=
            dataDir.empty()
                ? engine::userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")).string()
                : dataDir;
        text +=
            "\nIn the window: drag or Left/Right/1-5 to aim, release or Space to throw; F1 for "
            "every key.";
        return text;
    });

    auto* save = app.add_subcommand("save", "Read or write a board file");
    save->require_subcommand(1);
    std::string dumpFile, writeFile;
    auto* dump = save->add_subcommand("dump", "Print a board file as JSON");
    dump->add_option("FILE", dumpFile, "The board file")->required();
    auto* write = save->add_subcommand("write", "Write a board file from JSON on stdin");
    write->add_option("FILE", writeFile, "The board file")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (*replay)
        return sim::replayCommand(replayFile, replayCheck, UPMERGE_VERSION, std::cout, std::cerr);
    if (*simulate) {
        simCommand.run.play.bot = *sim::parseBot(simBot);
        simCommand.run.play.revive = *sim::parseRevive(simRevive);
        simCommand.run.play.claim = *sim::parseClaim(simClaim);
        simCommand.run.play.smash = *sim::parseSmash(simSmash);
        simCommand.run.play.buyPreview = simPreview;
        simCommand.progressBar = !simNoBar;
        if (!simCommand.record.empty() && simCommand.run.games != 1) {
            std::cerr << "upmerge: sim --record records one game: add --games 1\n";
            return 2;
        }
        return sim::simCommand(simCommand, UPMERGE_VERSION, std::cout, std::cerr);
    }
    if (*dump) return saveDump(dumpFile, std::cout, std::cerr);
    if (*write) return saveWrite(writeFile, std::cin, std::cerr);

    std::smatch m;
    if (!std::regex_match(screen, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
        std::cerr << "upmerge: --screen must be WxH, for example 720x1280\n";
        return 2;
    }
    int width = std::stoi(m[1]), height = std::stoi(m[2]);
    if (dataDir.empty()) dataDir = defaultDataDir();
    engine::FolderLock lock;
    if (!lockDataFolder(lock, dataDir)) return 2;
    engine::LocalGamesSettings games = gamesSettings(gamesOutcome, gamesPlayer);
    engine::AdOutcome ads = engine::AdOutcome::Reward;
    engine::parseAdOutcome(adsOutcome, ads);
    Recording recording;
    if (std::string why = recording.open(recordFile); !why.empty()) {
        std::cerr << "upmerge: " << why << "\n";
        return 2;
    }
    if (recording.recorder) games.clock = recording.recorder->recordingClock(games.clock);
    if (headless)
        return runHeadless(script, dataDir, seed == 0 ? 1 : seed, scene, width, height, games,
                           reducedMotion, ads, recording);
    if (!script.empty()) {
        std::cerr << "upmerge: --script needs --headless\n";
        return 2;
    }
    if (!snapshot.empty()) {
        try {
            snapshotFrame = std::stoi(snapshot[0]);
        } catch (const std::exception&) {
            snapshotFrame = -1;
        }
        if (snapshotFrame < 0) {
            std::cerr << "upmerge: --snapshot-at takes a frame number and a file: --snapshot-at 30 "
                         "shot.png\n";
            return 2;
        }
        snapshotPath = snapshot[1];
    }
    frontend::WindowOptions w;
    w.dataDir = dataDir;
    w.scene = scene.empty() ? game::firstScene() : scene;
    w.seed = seed;
    w.font = font;
    w.frames = frames;
    w.snapshotFrame = snapshotFrame;
    w.snapshotPath = snapshotPath;
    w.games = games;
    w.reducedMotion = reducedMotion;
    w.ads = ads;
    if (sim::Recorder* r = recording.recorder.get())
        w.prepare = [r](engine::Runtime& rt) { r->attach(rt); };
    return frontend::runWindow(w);
}
