#include "engine/random.h"

#include <algorithm>

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    if (!queued_.empty()) {
        int v = queued_.front();
        queued_.pop_front();
        return std::clamp(v, minInclusive, maxExclusive - 1);
    }
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(gen_);
}

}  // namespace engine
