#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <streambuf>
#include <string>

#include "engine/observer.h"
#include "engine/storage.h"
#include "sim/replay/recorder.h"

namespace online {

// The game as it is played, recorded for the reports' proof: everything that reaches the game
// from outside since its data folder was new, in the `--record` format, held in memory up to a
// cap. Past the cap the recording stops growing and says it is cut: a proof cut short proves
// nothing. A process that ends cleanly leaves it in the data folder (kFile) and the next one
// goes on with it, so a game spans restarts of the app; one that was killed leaves none (what
// was left would no longer match the folder), and the next starts a recording of its own. It
// listens beside any other observer (the `--record` file) through `attach`.
class GameRecording : public engine::RuntimeObserver {
  public:
    static constexpr size_t kDefaultCap = 8u << 20;
    GameRecording(std::string version, size_t cap = kDefaultCap);

    static constexpr const char* kFile = "online-recording.jsonl";
    // Goes on with what the last process left in `folder`, if it ended cleanly. Before attach.
    void resume(const engine::DataFolder& folder, std::string& note);
    // Listens to `rt` beside the observer it already has, which stays first.
    void attach(engine::Runtime& rt);
    // A change of the games service's state, as the driver's "games" command writes one: the
    // replay's stand-in follows it. At each start the stand-in is told that its own sign-ins
    // fail, so that only these lines sign it in.
    void serviceCommand(const nlohmann::json& cmd) { recorder_.serviceEvent(cmd); }
    // The recording up to now, the current frame included; empty once it outgrew the cap.
    std::string text();
    bool cut() const;

    void processStarted(engine::Runtime&, const std::string&) override;
    void processStopping(engine::Runtime&) override;
    void frameStarting(engine::Runtime&, float dt) override;
    void frameEnded(engine::Runtime&) override;
    void inputEvent(engine::Runtime&, const engine::InputEvent&) override;
    void appEvent(engine::Runtime&, engine::AppEvent) override;

  private:
    // Text kept in a string that stops growing at its cap.
    class CappedBuffer : public std::streambuf {
      public:
        explicit CappedBuffer(size_t cap) : cap_(cap) {}
        size_t cap() const { return cap_; }
        bool full = false;
        std::string text;

      protected:
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int_type overflow(int_type c) override;

      private:
        size_t cap_;
    };
    CappedBuffer buffer_;
    std::ostream out_;
    sim::Recorder recorder_;
    engine::RuntimeObserver* before_ = nullptr;
};

}  // namespace online
