/*
 * Hands a parsed command line to the replay, the bot simulation or a board-file command, along
 * with the standard streams, and returns the result as the exit code.
 */
#include "cli/subcommands.h"

#include <iostream>

#include "cli/command_line.h"
#include "game/persistence/save_cli.h"
#include "sim/balance/sim_command.h"
#include "sim/replay/replay.h"

namespace cli {

int runSubcommand(const CommandLine& line) {
    switch (line.command) {
        case CommandLine::Command::Replay:
            return sim::replayCommand(line.replayFile, line.replayCheck, UPMERGE_VERSION, std::cout,
                                      std::cerr);
        case CommandLine::Command::Sim:
            return sim::simCommand(line.sim, UPMERGE_VERSION, std::cout, std::cerr);
        case CommandLine::Command::SaveDump:
            return saveDump(line.saveFile, std::cout, std::cerr);
        case CommandLine::Command::SaveWrite:
            return saveWrite(line.saveFile, std::cin, std::cerr);
        // Play is no subcommand, so it leaves the switch for the 2 below.
        case CommandLine::Command::Play:
            break;
    }
    return 2;
}

}  // namespace cli
