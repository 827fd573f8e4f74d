#include "engine/random.h"

#include <algorithm>

namespace engine {

namespace {

// A uniform draw from [0, range): what std::uniform_int_distribution draws from a 64-bit
// generator in GCC's standard library (Lemire's method), written out because the distribution
// is the library's choice and another library (the browser build's) draws other numbers from
// the same seed.
uint64_t below(std::mt19937_64& gen, uint64_t range) {
    __extension__ typedef unsigned __int128 Wide;
    Wide product = static_cast<Wide>(gen()) * range;
    auto low = static_cast<uint64_t>(product);
    if (low < range) {
        const uint64_t threshold = -range % range;
        while (low < threshold) {
            product = static_cast<Wide>(gen()) * range;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

}  // namespace

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    if (!queued_.empty()) {
        int v = queued_.front();
        queued_.pop_front();
        return std::clamp(v, minInclusive, maxExclusive - 1);
    }
    // As the standard library's distribution computes it: in 64-bit unsigned arithmetic.
    const uint64_t lo = static_cast<uint64_t>(static_cast<int64_t>(minInclusive));
    const uint64_t hi = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive - 1));
    return static_cast<int>(below(gen_, hi - lo + 1) + lo);
}

}  // namespace engine
