#pragma once
#include <signal.h>

namespace engine {

// The signals that ask a process to end: an interrupt (Ctrl-C), a termination, or the terminal
// going away. While an object of this class lives, each of them is only noted (nothing else
// happens in the handler); the owner asks caught() between frames, or between the steps of its
// loop, and ends the way it would have ended anyway, so nothing is left half written. A blocking
// read is cut short by the signal (the handler does not restart it), so a loop waiting for input
// hears it too. A second signal before the first was acted on ends the process at once, as it
// would without this object. One object at a time; the dispositions before it come back when it
// goes. Made where the loop that asks begins: before that, a signal ends the process as usual.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first of the signals that came, or 0.
    static int caught();
    // The three signals back to what they do by default: for a child process that must end when
    // one comes, as any process would.
    static void restoreDefaults();

  private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction before_[3] = {};
};

}  // namespace engine
