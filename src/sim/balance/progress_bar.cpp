/*
 * Redraws one terminal line in place: update() starts with a carriage return and writes over the
 * last bar, and finish() blanks the line if one was drawn.
 */
#include "sim/balance/progress_bar.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace sim {

ProgressBar::ProgressBar(std::ostream& out, bool shown, uint64_t total)
    : out_(out), shown_(shown), total_(total), start_(std::chrono::steady_clock::now()) {}

void ProgressBar::update(uint64_t done, uint64_t throws) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first call and the one that reaches the total pass the time limit, so the bar ends full.
    if (drewOnce_ && now - drawn_ < std::chrono::milliseconds(100) && done < total_) return;
    drawn_ = now;
    drewOnce_ = true;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    constexpr int kWidth = 30;
    // Integer division rounds down: 50 of 200 games fill 7 of 30 places.
    const int filled = total_ ? static_cast<int>(kWidth * done / total_) : kWidth;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(kWidth, '.');
    const double rate = elapsed > 0 ? static_cast<double>(throws) / elapsed : 0;
    // Assumes games keep their average pace: 25 of 100 done in 10 s leaves 30 s.
    const double left =
        done > 0 ? elapsed * static_cast<double>(total_ - done) / static_cast<double>(done) : 0;
    char line[160];
    std::snprintf(line, sizeof line, "\r[%s] %llu/%llu games  %.0f throws/s  %.0f s left ",
                  bar.c_str(), static_cast<unsigned long long>(done),
                  static_cast<unsigned long long>(total_), rate, left);
    out_ << line << std::flush;
}

void ProgressBar::finish() {
    if (shown_ && drewOnce_) out_ << "\r" << std::string(80, ' ') << "\r" << std::flush;
}

}  // namespace sim
