#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Only the window frontend reads the wall clock; it passes the measured dt.
class Time {
  public:
    float deltaTime() const { return delta_; }
    float time() const { return static_cast<float>(time_); }      // game time, seconds
    float realtime() const { return static_cast<float>(real_); }  // since the process started
    uint64_t frameCount() const { return frames_; }
    void advance(float dt) {
        delta_ = dt;
        time_ += dt;
        real_ += dt;
        ++frames_;
    }
    void reset() { *this = Time(); }

  private:
    float delta_ = 0;
    double time_ = 0;
    double real_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace engine
