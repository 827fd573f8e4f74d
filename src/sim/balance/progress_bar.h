#pragma once
#include <chrono>
#include <cstdint>
#include <iosfwd>

namespace sim {

// A one-line progress bar on a terminal: games done of all, throws a second, time left. Drawn
// at most ten times a second; nothing at all when not on a terminal.
class ProgressBar {
  public:
    ProgressBar(std::ostream& out, bool shown, uint64_t total);
    void update(uint64_t done, uint64_t throws);
    // Clears the line.
    void finish();

  private:
    std::ostream& out_;
    bool shown_;
    uint64_t total_;
    std::chrono::steady_clock::time_point start_, drawn_;
    bool drewOnce_ = false;
};

}  // namespace sim
