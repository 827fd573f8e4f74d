#pragma once

namespace cli {

struct CommandLine;

// Runs `upmerge replay`, `sim`, `save dump` or `save write` as `line` asks. Returns the exit code.
int runSubcommand(const CommandLine& line);

}  // namespace cli
