#pragma once
#include <string>

namespace frontend {

// The log line for the first presented frame: the wall-clock time (so a script that noted when
// it launched us can measure start-up exactly) and, where the OS tells, the time since the
// process started.
std::string firstFrameLine();

// Milliseconds since this process started, or -1 where the OS does not say (10 ms resolution on
// Linux).
double msSinceProcessStart();

}  // namespace frontend
