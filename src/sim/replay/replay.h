#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sim/replay/recording.h"

namespace engine {
class Runtime;
}

namespace sim {

struct ReplayResult {
    bool ok = false;  // the recording could be played (false: `error` says why)
    std::string error;
    uint64_t frames = 0;
    nlohmann::json finalState;  // the state at the last end of the process, or after the last frame
    // With the check: the number of digests and end states compared, and the first that
    // differed, if any: its frame, the parts that differ, the frame they last agreed at, and the
    // events in between (the suspects).
    int compared = 0;
    std::optional<uint64_t> firstDifference;
    std::string differingParts;
    uint64_t lastAgreed = 0;
    std::vector<std::string> suspects;
    bool interrupted = false;  // `stop` asked for the end (and `error` says at which frame)
};

// Plays a recording headless on a scratch copy of the data folder it started from. With `check`,
// compares the digest every time the recording has one, and the full state at every end of the
// process. `watch`, when given, looks at the game after every frame (a verifier of scores).
// `stop`, when given, is asked between frames: true ends the replay there.
using FrameWatch = std::function<void(engine::Runtime&)>;
ReplayResult replay(const recording::Recording& rec, bool check, const FrameWatch& watch = nullptr,
                    const std::function<bool()>& stop = {});

// The `upmerge replay FILE [--check]` command: prints the final state on `out` as one JSON line
// and, with the check, a verdict on `err`. 0 when played (and agreeing), 1 on a difference,
// 2 when the file cannot be read or played, 128 + the signal when a signal ended it. What the
// recording holds is printed escaped: it may come from anyone.
int replayCommand(const std::string& file, bool check, const std::string& version,
                  std::ostream& out, std::ostream& err);

}  // namespace sim
