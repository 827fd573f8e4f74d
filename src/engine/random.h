#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace engine {

// Uniform whole numbers in a half-open range from a seeded generator. Tests and the driver can
// queue the next results; a queued result outside the asked range is clamped into it.
class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    int range(int minInclusive, int maxExclusive);
    void seed(uint64_t s) { gen_.seed(s); }
    void queue(int next) { queued_.push_back(next); }
    void clearQueue() { queued_.clear(); }
    size_t queued() const { return queued_.size(); }

  private:
    std::mt19937_64 gen_;
    std::deque<int> queued_;
};

}  // namespace engine
