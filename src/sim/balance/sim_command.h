#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "sim/balance/workers.h"

namespace sim {

struct SimCommand {
    RunOptions run;
    std::string out;     // folder for games.csv, diamonds.csv and report.html; empty: none
    std::string record;  // with one game: its recording
    bool progressBar = true;
};

// `upmerge sim`: plays the games, prints a summary on `out` and the stuck games on `err`,
// writes the folder. 0 when every game ended, 1 when any got stuck, 2 when the folder cannot
// be written.
int simCommand(const SimCommand& command, const std::string& version, std::ostream& out,
               std::ostream& err);

// The rows of a run, as games.csv and diamonds.csv hold them.
bool writeCsv(const std::string& folder, const std::vector<GameResult>& results,
              std::string& error);

}  // namespace sim
