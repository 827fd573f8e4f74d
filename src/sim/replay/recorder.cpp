#include "sim/replay/recorder.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "engine/ads_simulated.h"
#include "engine/app_event_names.h"
#include "engine/atomic_file.h"
#include "engine/input.h"
#include "engine/input_json.h"
#include "engine/runtime.h"
#include "game/game.h"

namespace sim {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

// Far more than the settings database and its journal ever hold.
constexpr size_t kMaxDataFileBytes = 64 * 1024 * 1024;

}  // namespace

json fullState(engine::Runtime& rt) {
    json s = game::stateSummary(rt);
    s["scene"] = rt.sceneName();
    s["frame"] = rt.time().frameCount();
    s["time"] = rt.time().time();
    return s;
}

Recorder::Recorder(std::ostream& out, std::string version)
    : out_(out), version_(std::move(version)) {}

Recorder::~Recorder() {
    flushFrames();
    flush();
}

void Recorder::attach(engine::Runtime& rt) {
    rt.setObserver(this);
}

void Recorder::write(const ojson& line) {
    if (failed_) return;
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    checkStream();
}

void Recorder::flush() {
    if (failed_) return;
    out_.flush();
    checkStream();
}

// A stream that refused bytes keeps refusing them; the first refusal is the one to tell.
void Recorder::checkStream() {
    if (out_ || failed_) return;
    failed_ = true;
    failedErrno_ = errno;
    failedAt_ = frames_;
    if (tell_)
        tell_("the recording could not be written at frame " + std::to_string(frames_) + " (" +
              std::strerror(failedErrno_ ? failedErrno_ : EIO) +
              "); it ends at its last whole line, and the game goes on unrecorded");
}

void Recorder::flushFrames() {
    if (runCount_ == 0) return;
    write({{"frame", runFrom_}, {"frames", runCount_}, {"dt", runDt_}});
    runCount_ = 0;
}

void Recorder::processStarted(engine::Runtime& rt, const std::string& firstScene) {
    if (started_) {
        flushFrames();
        ojson line = {{"frame", frames_}, {"start", firstScene}};
        if (continued_) line["seed"] = rt.options().seed;
        continued_ = false;
        write(line);
        return;
    }
    started_ = true;
    // What the game finds in its data folder is part of the game: a replay starts from it.
    recording::Header h;
    h.version = version_;
    h.seed = rt.options().seed;
    h.scene = firstScene;
    h.viewWidth = rt.input().screenWidth();
    h.viewHeight = rt.input().screenHeight();
    h.prefs = rt.prefs().all();
    // Nothing has written to them yet in this process: the store has only read its keys.
    for (const char* name : recording::kDataFiles) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (engine::readFileCapped(rt.data().file(name), kMaxDataFileBytes, bytes, error) ==
            engine::ReadStatus::Ok)
            h.files[name] = std::move(bytes);
    }
    if (auto* local = dynamic_cast<engine::LocalGamesService*>(&rt.games()))
        h.games = recording::Header::Games{local->signInResult(), local->playerName()};
    if (auto* ads = dynamic_cast<engine::SimulatedAdNetwork*>(&rt.ads()))
        h.ads = engine::adOutcomeName(ads->outcome());
    h.reducedMotion = rt.options().reducedMotion;
    write(recording::headerJson(h));
}

void Recorder::processStopping(engine::Runtime& rt) {
    if (!started_) return;
    flushFrames();
    write({{"frame", frames_},
           {"stop", ojson::parse(stateDigest(rt).toJson().dump())},
           {"state",
            ojson::parse(fullState(rt).dump(-1, ' ', false, json::error_handler_t::replace))}});
    flush();
}

void Recorder::frameStarting(engine::Runtime&, float dt) {
    if (!started_) return;
    inFrame_ = true;
    if (runCount_ > 0 && dt == runDt_) {
        ++runCount_;
        return;
    }
    flushFrames();
    runFrom_ = frames_;
    runDt_ = dt;
    runCount_ = 1;
}

void Recorder::frameEnded(engine::Runtime& rt) {
    if (!started_) return;
    inFrame_ = false;
    ++frames_;
    if (frames_ % recording::kDigestEvery != 0) return;
    flushFrames();
    write({{"frame", frames_}, {"digest", ojson::parse(stateDigest(rt).toJson().dump())}});
    flush();
}

void Recorder::inputEvent(engine::Runtime&, const engine::InputEvent& e) {
    // Before the start only the window's first layout comes, and the header holds the view.
    if (!started_) return;
    flushFrames();
    ojson line = {{"frame", frames_}};
    engine::putInputEvent(line, e);
    write(line);
}

void Recorder::appEvent(engine::Runtime&, engine::AppEvent e) {
    if (!started_) return;
    flushFrames();
    write({{"frame", frames_}, {"app", engine::appEventName(e)}});
}

std::function<int64_t()> Recorder::recordingClock(std::function<int64_t()> clock) {
    return [this, clock = std::move(clock)] {
        const int64_t now = clock ? clock() : 0;
        // Read inside a frame, whose run is written later: the frame says where it belongs.
        if (started_) write({{"frame", frames_}, {"clock", now}});
        return now;
    };
}

void Recorder::driverCommand(const json& cmd) {
    if (!started_ || !cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) return;
    if (!recording::isRecordedCommand(cmd["cmd"])) return;
    flushFrames();
    write({{"frame", frames_}, {"driver", ojson::parse(cmd.dump())}});
}

void Recorder::serviceEvent(const json& cmd) {
    if (!started_) return;
    const ojson line = ojson::parse(cmd.dump());
    if (inFrame_ && runCount_ > 0) {
        // The current frame is the last of the run not yet written: the frames before it, the
        // event, then the current frame again.
        --runCount_;
        flushFrames();
        write({{"frame", frames_}, {"driver", line}});
        runFrom_ = frames_;
        runCount_ = 1;
        return;
    }
    flushFrames();
    // A frame already written out (a reader took the recording in it) has the event after it.
    write({{"frame", inFrame_ ? frames_ + 1 : frames_}, {"driver", line}});
}

}  // namespace sim
