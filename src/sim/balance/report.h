#pragma once
#include <string>

namespace sim {

// Reads games.csv and diamonds.csv from `folder` and writes report.html beside them: the score
// distribution, the throws survived, the highest blocks, the diamonds over a game and the
// milestone rates, every number taken from the two files.
bool writeReport(const std::string& folder, std::string& error);

}  // namespace sim
