#include "engine/stop_signals.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {

// What the handler may touch: one lock-free atomic, written once.
std::atomic<int> gCaught{0};
std::atomic<bool> gInstalled{false};
static_assert(std::atomic<int>::is_always_lock_free);

void note(int signal) {
    int none = 0;
    gCaught.compare_exchange_strong(none, signal);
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
