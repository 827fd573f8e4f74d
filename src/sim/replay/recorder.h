#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/observer.h"
#include "sim/replay/recording.h"

namespace sim {

// Writes a recording of everything that reaches the game from outside while it runs: attach it
// to a runtime before the runtime starts, and it writes the header at the start, the events and
// frames as they come, a digest every 60 frames and the state at each end of the process. It
// flushes at every digest, so a crash loses at most a second of play. It must outlive the
// runtime it is attached to, whose last stop it records.
class Recorder : public engine::RuntimeObserver {
  public:
    Recorder(std::ostream& out, std::string version);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void attach(engine::Runtime& rt);
    // A driver command that changes the game other than through its input; others are ignored.
    void driverCommand(const nlohmann::json& cmd);
    // A change the game's services made of themselves (a sign-in's answer), written as a driver
    // command that a replay carries out: inside a frame, as if it came just before that frame
    // (where the service's answer reached the game); between frames, before the next.
    void serviceEvent(const nlohmann::json& cmd);
    // The wall clock as the game's services read it, each reading recorded (a replay answers
    // with the recorded readings, in order).
    std::function<int64_t()> recordingClock(std::function<int64_t()> clock);
    uint64_t frames() const { return frames_; }
    // The stream refused a write (a full disk): the frame it happened at and the system's reason
    // as it stood then. Once failed, a recording writes nothing more: a replay reads it up to its
    // last whole line.
    bool failed() const { return failed_; }
    uint64_t failedAtFrame() const { return failedAt_; }
    int failedErrno() const { return failedErrno_; }
    // Called once, at the failure, with a line for the player.
    void onFailure(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }
    // Writes out the run of frames not yet written, the current frame's included: for a reader
    // that takes the recording as it stands in the middle of a frame.
    void flushPending() { flushFrames(); }
    // Goes on with a recording that an earlier process on the same data folder wrote up to its
    // end, `frames` frames in: this process's start is written as a restart, with its own seed.
    void continueAfter(uint64_t frames) {
        started_ = true;
        frames_ = frames;
        continued_ = true;
    }

    void processStarted(engine::Runtime&, const std::string& firstScene) override;
    void processStopping(engine::Runtime&) override;
    void frameStarting(engine::Runtime&, float dt) override;
    void frameEnded(engine::Runtime&) override;
    void inputEvent(engine::Runtime&, const engine::InputEvent&) override;
    void appEvent(engine::Runtime&, engine::AppEvent) override;

  private:
    void write(const nlohmann::ordered_json& line);
    void flush();
    void checkStream();
    void flushFrames();

    std::ostream& out_;
    std::string version_;
    bool started_ = false;
    bool continued_ = false;  // the next start is another process's, with a seed of its own
    bool inFrame_ = false;    // between frameStarting and frameEnded
    uint64_t frames_ = 0;
    // The run of frames not yet written: `runCount_` frames of `runDt_` from `runFrom_`.
    uint64_t runFrom_ = 0, runCount_ = 0;
    float runDt_ = 0;
    bool failed_ = false;
    uint64_t failedAt_ = 0;
    int failedErrno_ = 0;
    std::function<void(const std::string&)> tell_;
};

// The state a replay prints and a recording keeps at each end of the process: the driver's
// summary with its scene, frame and game time.
nlohmann::json fullState(engine::Runtime& rt);

}  // namespace sim
