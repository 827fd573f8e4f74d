// upmerge: plays in a window, runs headless under the JSON-lines driver, or reads and writes
// board files.
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/command_line.h"
#include "cli/headless_run.h"
#include "cli/recording_file.h"
#include "cli/subcommands.h"
#include "engine/storage.h"
#include "engine/user_folder.h"
#include "frontend/sdl/window.h"
#include "game/game.h"
#include "online/install.h"

namespace {

// The data folder when none is given: the per-user XDG data folder, into which an earlier
// build's folder is moved on first use. Empty (with the message printed) when the environment
// names no home to keep it in: playing from wherever the game was started would scatter a
// player's progress over the folders it happened to be started in.
std::string defaultDataDir() {
    const std::filesystem::path chosen =
        engine::userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (chosen.empty()) {
        std::cerr << "upmerge: " << engine::kNoUserDataFolder << "\n";
        return {};
    }
    engine::UserFolder folder = engine::prepareUserDataFolder(chosen);
    if (!folder.note.empty()) std::cerr << "upmerge: " << folder.note << "\n";
    return folder.path.string();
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

// The exit code once the recording is closed: a recording that lost lines fails the run, since
// a bug report without its end is no report.
int finished(int code, cli::RecordingFile& recording) {
    if (std::string why = recording.finish(); !why.empty()) {
        std::cerr << "upmerge: " << why << "\n";
        if (code == 0) code = 1;
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    cli::CommandLine line;
    if (int code = cli::parseCommandLine(argc, argv, line); code >= 0) return code;
    if (line.command != cli::CommandLine::Command::Play) return cli::runSubcommand(line);

    int width = 0, height = 0;
    if (!cli::parseScreenSize(line.screen, width, height)) {
        std::cerr << "upmerge: --screen must be WxH, for example 720x1280\n";
        return 2;
    }
    std::string dataDir = line.dataDir.empty() ? defaultDataDir() : line.dataDir;
    if (dataDir.empty()) return 2;
    engine::FolderLock lock;
    if (!lockDataFolder(lock, dataDir)) return 2;
    engine::LocalGamesSettings games = gamesSettings(line.gamesOutcome, line.gamesPlayer);
    engine::AdOutcome ads = engine::AdOutcome::Reward;
    engine::parseAdOutcome(line.adsOutcome, ads);
    cli::RecordingFile recording;
    if (std::string why = recording.open(line.recordFile); !why.empty()) {
        std::cerr << "upmerge: " << why << "\n";
        return 2;
    }
    games.clock = recording.clock(games.clock);
    if (std::string why = online::checkServerSetting(line.gamesServer); !why.empty()) {
        std::cerr << "upmerge: " << why << "\n";
        return 2;
    }
    // The online service, when a server is set (now or before), in place of the local one.
    online::Setup onlineSetup{line.gamesServer, line.gamesPlayer, UPMERGE_VERSION, games.clock};
    auto goOnline = [onlineSetup](engine::Runtime& rt) {
        std::string note;
        online::install(rt, onlineSetup, note);
        if (!note.empty()) std::cerr << "upmerge: " << note << "\n";
    };
    if (line.headless) {
        cli::HeadlessRun run;
        run.script = line.script;
        run.dataDir = dataDir;
        run.seed = line.seed == 0 ? 1 : line.seed;
        run.scene = line.scene;
        run.width = width;
        run.height = height;
        run.games = games;
        run.reducedMotion = line.reducedMotion;
        run.ads = ads;
        run.prepare = goOnline;
        return finished(cli::runHeadless(run, recording), recording);
    }
    if (!line.script.empty()) {
        std::cerr << "upmerge: --script needs --headless\n";
        return 2;
    }
    int snapshotFrame = -1;
    std::string snapshotPath;
    if (!line.snapshot.empty()) {
        try {
            snapshotFrame = std::stoi(line.snapshot[0]);
        } catch (const std::exception&) {
            snapshotFrame = -1;
        }
        if (snapshotFrame < 0) {
            std::cerr << "upmerge: --snapshot-at takes a frame number and a file: --snapshot-at 30 "
                         "shot.png\n";
            return 2;
        }
        snapshotPath = line.snapshot[1];
    }
    frontend::WindowOptions w;
    w.dataDir = dataDir;
    w.scene = line.scene.empty() ? game::firstScene() : line.scene;
    w.seed = line.seed;
    w.font = line.font;
    w.frames = line.frames;
    w.snapshotFrame = snapshotFrame;
    w.snapshotPath = snapshotPath;
    w.games = games;
    w.reducedMotion = line.reducedMotion;
    w.ads = ads;
    w.prepare = [&recording, goOnline](engine::Runtime& rt) {
        if (recording.recorder()) recording.attach(rt);
        goOnline(rt);
    };
    return finished(frontend::runWindow(w), recording);
}
