#include "server/verify.h"

#include <set>
#include <sstream>

#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/rewards/GPlayGames.h"
#include "sim/replay/replay.h"

namespace server {

using sim::recording::Line;

namespace {

// The services' own answers (sign-in, the ad network's outcome) are not the game's state.
bool allowedDriverCommand(const std::string& cmd) {
    return cmd == "games" || cmd == "ads";
}

std::string joined(const std::set<int64_t>& scores) {
    std::string s;
    for (int64_t v : scores) s += (s.empty() ? "" : ", ") + std::to_string(v);
    return s;
}

}  // namespace

std::string checkRecording(const sim::recording::Recording& rec, const std::string& version,
                           const Caps& caps) {
    const auto& h = rec.header;
    if (h.version != version)
        return "recorded by build " + (h.version.empty() ? std::string("(none)") : h.version) +
               "; this server verifies build " + version;
    // A fresh folder's settings database is there, empty, from the process's first look at it:
    // its bytes are never used (the replay starts from an empty folder), so it proves nothing.
    size_t stored = 0;
    for (const auto& [name, bytes] : h.files)
        if (name != "prefs.sqlite3" && name != "prefs.sqlite3-wal") ++stored;
    if (!h.prefs.empty() || stored)
        return "the recording starts from a stored data folder (" + std::to_string(h.prefs.size()) +
               " stored keys, " + std::to_string(stored) +
               " files); only a game from a fresh start counts";
    uint64_t frames = 0;
    for (const Line& line : rec.lines) {
        if (line.kind == Line::Kind::Driver) {
            const std::string cmd = line.event["driver"].value("cmd", "");
            if (!allowedDriverCommand(cmd))
                return "frame " + std::to_string(line.frame) + ": the driver's \"" + cmd +
                       "\" sets the game's state; only a player's input and app events count";
        }
        if (line.kind == Line::Kind::Frames) {
            if (line.dt > kMaxFrameStep)
                return "frame " + std::to_string(line.frame) + ": a frame step of " +
                       std::to_string(line.dt) + " s, over the window's cap";
            frames += line.count;
            if (frames > caps.maxFrames)
                return "longer than the cap of " + std::to_string(caps.maxFrames) + " frames";
        }
    }
    return "";
}

Verdict verifyRecording(const std::string& text, int64_t score, const std::string& version,
                        const Caps& caps) {
    Verdict v;
    if (text.size() > caps.maxBytes) {
        v.reason = "the recording is over " + std::to_string(caps.maxBytes) + " bytes";
        return v;
    }
    std::istringstream in(text);
    sim::recording::Recording rec;
    std::string error;
    if (!sim::recording::read(in, rec, error)) {
        v.reason = "not a recording: " + error;
        return v;
    }
    // A replay may play a recording up to its last whole line; a proof may not be cut short.
    if (!rec.note.empty()) {
        v.reason = "not a recording: it is cut short (" + rec.note + ")";
        return v;
    }
    if (std::string why = checkRecording(rec, version, caps); !why.empty()) {
        v.reason = why;
        return v;
    }
    rec.header.files.clear();
    // What a full state holds beyond the digest (the services' views, the log) is not part of
    // the proof: the digests are.
    for (Line& line : rec.lines)
        if (line.kind == Line::Kind::Stop) line.state = nullptr;

    // Every game over the replay reaches, with the score the game itself would report.
    std::set<int64_t> gameOvers;
    bool shown = false;
    auto watch = [&](engine::Runtime&) {
        OyunYonet* oy = OyunYonet::instance;
        engine::Object* panel = oy ? oy->panelGameOver.get() : nullptr;
        const bool now = panel && panel->activeInHierarchy();
        if (now && !shown) gameOvers.insert(GPlayGames::LeaderboardValue(AS_Yonetim::puanrak));
        shown = now;
    };
    sim::ReplayResult r = sim::replay(rec, true, watch);
    if (!r.ok) {
        v.reason = "the recording cannot be played: " + r.error;
        return v;
    }
    if (r.firstDifference) {
        v.reason = "the replay differs from the recording at frame " +
                   std::to_string(*r.firstDifference) + " in: " + r.differingParts;
        return v;
    }
    if (!gameOvers.count(score)) {
        v.reason = gameOvers.empty() ? "the replay reaches no game over"
                                     : "the replay's game overs scored " + joined(gameOvers) +
                                           ", not " + std::to_string(score);
        return v;
    }
    v.accepted = true;
    v.reason = "replayed " + std::to_string(r.frames) + " frames to a game over at " +
               std::to_string(score);
    return v;
}

}  // namespace server
