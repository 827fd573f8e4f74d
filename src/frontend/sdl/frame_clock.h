#pragma once
#include <algorithm>
#include <cstdint>

namespace frontend {

// The measured frame time: counter ticks between frames as seconds, clamped so that a stall
// (a dragged window, a breakpoint, a slow disk) hands the game one ordinary long step instead of
// a leap, and a counter that goes backwards hands it zero.
class FrameClock {
  public:
    static constexpr float kMaxStep = 0.1f;
    static constexpr float kFirstStep = 1.0f / 60;

    explicit FrameClock(uint64_t ticksPerSecond)
        : perSecond_(ticksPerSecond ? ticksPerSecond : 1) {}

    // The step for a frame that starts at counter value `now`.
    float tick(uint64_t now) {
        if (!started_) {
            started_ = true;
            last_ = now;
            return kFirstStep;
        }
        float dt =
            now > last_ ? static_cast<float>(static_cast<double>(now - last_) / perSecond_) : 0;
        last_ = now;
        return std::clamp(dt, 0.0f, kMaxStep);
    }

  private:
    uint64_t perSecond_;
    uint64_t last_ = 0;
    bool started_ = false;
};

}  // namespace frontend
