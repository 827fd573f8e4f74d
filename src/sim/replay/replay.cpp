#include "sim/replay/replay.h"

#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <ostream>

#include "engine/ads_simulated.h"
#include "engine/atomic_file.h"
#include "engine/input_json.h"
#include "engine/runtime.h"
#include "engine/stop_signals.h"
#include "engine/store_check.h"
#include "game/game.h"
#include "game/rewards/simulated_ads.h"
#include "sim/replay/game_commands.h"
#include "sim/replay/recorder.h"
#include "sim/replay/terminal_text.h"
#include "sim/scratch_folder.h"

namespace sim {

using nlohmann::json;
using recording::Line;

namespace {

// The data folder as the recorded process found it: its files, then its keys over them.
bool prepareFolder(const recording::Header& h, const engine::DataFolder& folder,
                   std::string& error) {
    for (const auto& [name, bytes] : h.files) {
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
            error = "the recording names a file \"" + name + "\" outside the data folder";
            return false;
        }
        if (!engine::writeFileAtomic(folder.file(name), bytes, error)) return false;
    }
    // Reading a store can be made to run for ever (a view that recurses); this one came with
    // the recording, from anyone.
    if (std::string why = engine::checkStoreFile(folder.file("prefs.sqlite3")); !why.empty()) {
        error = "the recording's settings database cannot be used: " + why;
        return false;
    }
    engine::Log log;
    auto store = engine::SqliteStore::open(folder.file("prefs.sqlite3"), log, error);
    if (!store) return false;
    for (const auto& [key, value] : h.prefs) store->setValue(key, value);
    if (!store->commit()) {
        error = "cannot write the recorded settings into " + folder.root().string();
        return false;
    }
    return true;
}

std::string describe(const Line& line) {
    json e = line.event;
    e.erase("frame");
    return "frame " + std::to_string(line.frame) + " " + e.dump();
}

// A driver command as the driver carries it out (it was recorded only when the driver had).
bool applyDriver(engine::Runtime& rt, const json& cmd, std::string& why) {
    const std::string name = cmd.value("cmd", "");
    GameCommand run = gameCommand(name);
    if (!run) {
        why = "the driver command \"" + name + "\" cannot be replayed";
        return false;
    }
    const json answer = run(rt, cmd);
    if (answer.value("ok", false)) return true;
    why = answer.value("error", name + " failed");
    return false;
}

// The runtime as the recorded process had it: its seed, view and motion, its ads, and its games
// service with the wall clock answering as it did, reading for reading.
std::unique_ptr<engine::Runtime> recordedRuntime(const recording::Recording& rec,
                                                 const engine::DataFolder& data) {
    engine::Runtime::Options options;
    options.data = data;
    options.seed = rec.header.seed;
    options.viewWidth = rec.header.viewWidth;
    options.viewHeight = rec.header.viewHeight;
    options.reducedMotion = rec.header.reducedMotion;
    auto rt = std::make_unique<engine::Runtime>(options);
    if (rec.header.ads) {
        engine::AdOutcome outcome = engine::AdOutcome::Reward;
        engine::parseAdOutcome(*rec.header.ads, outcome);
        rewards::useSimulatedAds(*rt, outcome);
    }
    if (rec.header.games) {
        auto readings = std::make_shared<std::deque<int64_t>>();
        for (const Line& line : rec.lines)
            if (line.kind == Line::Kind::Clock) readings->push_back(line.clock);
        engine::LocalGamesSettings games;
        games.signInSucceeds = rec.header.games->signInSucceeds;
        games.playerName = rec.header.games->player;
        games.clock = [readings] {
            if (readings->empty()) return int64_t{0};
            const int64_t t = readings->front();
            readings->pop_front();
            return t;
        };
        rt->setGamesService(std::make_unique<engine::LocalGamesService>(*rt, games));
    }
    game::registerGame(*rt);
    return rt;
}

// One replay under way: the lines played in their places, and with the check, what they are
// compared with.
class Replaying {
  public:
    Replaying(engine::Runtime& rt, ReplayResult& r, bool check, const FrameWatch& watch,
              const std::function<bool()>& stop)
        : rt_(rt), r_(r), check_(check), watch_(watch), stop_(stop) {}

    // Plays one line; false, with the result's error set, when it cannot be played.
    bool play(const Line& line) {
        if (line.kind == Line::Kind::Clock) return true;  // its frame is the one that read it
        if (line.frame != frame_) {
            r_.error = "the recording is out of step: a line for frame " +
                       std::to_string(line.frame) + " came at frame " + std::to_string(frame_);
            return false;
        }
        std::string why;
        // A hand-edited line may hold a value of the wrong kind: a message, not a crash.
        try {
            apply(line, why);
        } catch (const json::exception&) {
            why = "a value of the wrong kind";
        }
        if (why.empty()) return true;
        r_.error = "frame " + std::to_string(frame_) + ": " + why;
        r_.frames = frame_;
        return false;
    }

    // The recording played to its end. One cut short (the game was killed) ends where its last
    // frame did.
    void finish() {
        if (rt_.running()) r_.finalState = fullState(rt_);
        r_.frames = frame_;
        r_.ok = true;
    }

  private:
    // One line of the recording, in its place; `why` says what made it impossible.
    void apply(const Line& line, std::string& why) {
        switch (line.kind) {
            case Line::Kind::Frames:
                playFrames(line, why);
                break;
            case Line::Kind::Input:
                engine::deliver(rt_.input(), line.input);
                since_.push_back(describe(line));
                break;
            case Line::Kind::App:
                rt_.postAppEvent(line.app);
                since_.push_back(describe(line));
                break;
            case Line::Kind::Driver:
                if (applyDriver(rt_, line.event["driver"], why)) since_.push_back(describe(line));
                break;
            case Line::Kind::Clock:
                break;  // answered by the games service's clock
            case Line::Kind::Digest:
                if (rt_.running()) compare(line, stateDigest(rt_), nullptr);
                break;
            case Line::Kind::Stop:
                endProcess(line, why);
                break;
            case Line::Kind::Start:
                startProcess(line, why);
                break;
        }
    }

    void playFrames(const Line& line, std::string& why) {
        if (!rt_.running()) {
            why = "frames after the end of the process";
            return;
        }
        for (uint64_t i = 0; i < line.count; ++i, ++frame_) {
            if (stop_ && stop_()) {
                r_.interrupted = true;
                why = "interrupted";
                return;
            }
            rt_.frame(line.dt);
            if (watch_) watch_(rt_);
        }
    }

    // The end of a process: its digest and its full state compared, the state kept as the last.
    void endProcess(const Line& line, std::string& why) {
        if (!rt_.running()) {
            why = "an end of the process when none was running";
            return;
        }
        json state = fullState(rt_);
        compare(line, stateDigest(rt_), &state);
        r_.finalState = state;
        rt_.stop();
    }

    // Another process of the data folder, with its own seed.
    void startProcess(const Line& line, std::string& why) {
        if (line.seed) rt_.random().seed(*line.seed);
        if (!rt_.start(line.event["start"].get<std::string>(), why)) why = "restart: " + why;
        since_.push_back(describe(line));
    }

    // With the check: the digest (and at an end, the full state) against the recorded one; the
    // first difference is kept with the events since the last agreement.
    void compare(const Line& line, const StateDigest& now, const json* state) {
        if (!check_) return;
        ++r_.compared;
        std::string parts = now.differences(line.digest);
        if (parts.empty() && state && !line.state.is_null() && *state != line.state)
            parts = "state";
        if (parts.empty()) {
            if (!r_.firstDifference) {
                r_.lastAgreed = frame_;
                since_.clear();
            }
            return;
        }
        if (r_.firstDifference) return;
        r_.firstDifference = frame_;
        r_.differingParts = parts;
        r_.suspects = since_;
    }

    engine::Runtime& rt_;
    ReplayResult& r_;
    const bool check_;
    const FrameWatch& watch_;
    const std::function<bool()>& stop_;
    uint64_t frame_ = 0;
    std::vector<std::string> since_;  // events since the last agreement
};

}  // namespace

ReplayResult replay(const recording::Recording& rec, bool check, const FrameWatch& watch,
                    const std::function<bool()>& stop) {
    ReplayResult r;
    ScratchFolder folder("replay");
    if (!folder.error().empty()) {
        r.error = folder.error();
        return r;
    }
    engine::DataFolder data(folder.path());
    if (!prepareFolder(rec.header, data, r.error)) return r;
    std::unique_ptr<engine::Runtime> rt = recordedRuntime(rec, data);
    if (!rt->start(rec.header.scene, r.error)) return r;
    Replaying replaying(*rt, r, check, watch, stop);
    for (const Line& line : rec.lines)
        if (!replaying.play(line)) return r;
    replaying.finish();
    return r;
}

int replayCommand(const std::string& file, bool check, const std::string& version,
                  std::ostream& out, std::ostream& err) {
    const engine::StopSignals signals;
    ScratchFolder::clearAbandoned("replay");
    const std::string name = forTerminal(file);
    std::ifstream in(file);
    if (!in) {
        err << "upmerge: cannot read the recording " << name << "\n";
        return 2;
    }
    recording::Recording rec;
    std::string error;
    if (!recording::read(in, rec, error)) {
        err << "upmerge: " << name << ": " << forTerminal(error) << "\n";
        return 2;
    }
    if (!rec.note.empty()) err << "replay: " << name << ": " << forTerminal(rec.note) << "\n";
    if (rec.header.version != version)
        err << "replay: recorded by upmerge " << forTerminal(rec.header.version) << ", played by "
            << version << "; a change of the game between them may show as a difference\n";
    ReplayResult r = replay(rec, check, nullptr, [] { return engine::StopSignals::caught() != 0; });
    if (r.interrupted) {
        const int signal = engine::StopSignals::caught();
        err << "replay: " << strsignal(signal) << " at frame " << r.frames << "; stopped\n";
        return 128 + signal;
    }
    if (!r.ok) {
        err << "upmerge: " << name << ": " << forTerminal(r.error) << "\n";
        return 2;
    }
    out << jsonForTerminal(r.finalState.dump(-1, ' ', false, json::error_handler_t::replace))
        << '\n';
    if (!check) return 0;
    if (!r.firstDifference) {
        err << "replay: " << r.frames << " frames; all " << r.compared
            << " checks agree with the recording\n";
        return 0;
    }
    err << "replay: frame " << *r.firstDifference
        << " differs from the recording in: " << r.differingParts << " (it agreed "
        << (r.lastAgreed ? "at frame " + std::to_string(r.lastAgreed) : std::string("at the start"))
        << ")\n";
    if (r.suspects.empty())
        err << "replay: no event came in between: the game itself plays differently\n";
    else
        for (const std::string& s : r.suspects)
            err << "replay:   since then: " << forTerminal(s) << "\n";
    return 1;
}

}  // namespace sim
