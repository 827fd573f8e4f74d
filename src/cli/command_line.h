#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/balance/sim_command.h"

namespace cli {

// What `upmerge` was asked to do, as its command line says it: the subcommand and every option,
// checked as far as parsing checks them. Values that need the data folder or a file are checked
// by the caller, in the order it acts on them.
struct CommandLine {
    enum class Command { Play, Replay, Sim, SaveDump, SaveWrite };
    Command command = Command::Play;

    // Play (window or headless).
    bool headless = false;
    std::string script, dataDir, scene, screen = "720x1280", font, recordFile;
    uint64_t seed = 0;
    int frames = -1;
    std::string gamesOutcome = "ok", gamesPlayer, gamesServer;
    std::string adsOutcome = "reward";
    std::vector<std::string> snapshot;  // empty, or a frame number and a file
    bool reducedMotion = false;

    // replay
    std::string replayFile;
    bool replayCheck = false;

    // sim, its policies already turned into the bots' options
    sim::SimCommand sim;

    // save dump / save write
    std::string saveFile;
};

// Parses the arguments into `out`. Returns -1 when the program goes on with `out`, else the exit
// code once help, the version or the parse error has been printed.
int parseCommandLine(int argc, char** argv, CommandLine& out);

// "WxH" with two to five digits on each side, as --screen takes it.
bool parseScreenSize(const std::string& text, int& width, int& height);

}  // namespace cli
