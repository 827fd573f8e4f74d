#pragma once
#include <cstdint>
#include <string>

#include "sim/replay/recording.h"

namespace server {

// What one verification may cost: a recording longer than this is refused unplayed, and the
// verifier gives a replay no more than `maxSeconds` of its time.
struct Caps {
    uint64_t maxFrames = 60ull * 60 * 60;  // an hour at 60 frames a second
    double maxSeconds = 30;
    size_t maxBytes = 8u << 20;
};

struct Verdict {
    bool accepted = false;
    std::string reason;  // why it was refused; for an accepted score, what was played
};

// The largest frame step a recording may hold: the window's own cap on a stalled frame.
inline constexpr float kMaxFrameStep = 0.1f;

// What can be judged without playing: the build, a fresh start (no stored keys, no board file;
// the settings database's bytes are dropped and the replay starts from an empty folder), nothing
// but a player's input, app events and the services' own answers (no driver command that sets the
// game's state), within the caps. Empty when it may be played.
std::string checkRecording(const sim::recording::Recording& rec, const std::string& version,
                           const Caps& caps);

// The whole verification, in this process: reads the recording, checks it, replays it headless
// with the game's own code and accepts `score` only when a game over of the replay scored exactly
// that, with every digest the recording holds agreeing on the way.
Verdict verifyRecording(const std::string& text, int64_t score, const std::string& version,
                        const Caps& caps);

}  // namespace server
