#pragma once
#include <iosfwd>
#include <string>

// The `upmerge save` tools: look at a board file, or make one, as JSON
// {"tags":[...],"xs":[...],"ys":[...]}. Both apply the checks the game applies when it loads a
// board, print one line to `err` on failure and return non-zero.

// Prints the board in `file` as one line of JSON.
int saveDump(const std::string& file, std::ostream& out, std::ostream& err);

// Reads the JSON board from `in` and writes it to `file` (atomically).
int saveWrite(const std::string& file, std::istream& in, std::ostream& err);
