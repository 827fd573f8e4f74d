#include "engine/stop_signals.h"

#include <atomic>
#include <cassert>
#include <csignal>

namespace engine {

namespace {

// What the handler may touch: one lock-free atomic, written once.
std::atomic<int> gCaught{0};
std::atomic<bool> gInstalled{false};
static_assert(std::atomic<int>::is_always_lock_free);

// The first signal is noted; a second one while the first waits ends the process as that
// signal would, so a loop that never gets to ask (stuck somewhere) can still be ended by hand.
void note(int signal) {
    int none = 0;
    if (gCaught.compare_exchange_strong(none, signal)) return;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

StopSignals::StopSignals() {
    [[maybe_unused]] const bool was = gInstalled.exchange(true);
    assert(!was && "one StopSignals at a time");
    gCaught = 0;
    struct sigaction a {};
    a.sa_handler = note;
    sigemptyset(&a.sa_mask);
    a.sa_flags = 0;  // no SA_RESTART: a blocking read returns with EINTR
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &a, &before_[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before_[i], nullptr);
    gInstalled = false;
}

int StopSignals::caught() {
    return gCaught.load();
}

void StopSignals::restoreDefaults() {
    for (int s : kSignals) signal(s, SIG_DFL);
}

}  // namespace engine
