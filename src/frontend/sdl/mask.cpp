#include "frontend/sdl/mask.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

uint8_t coverage(float c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

// A size x size mask with each pixel's coverage from a function of its centre.
template <class Coverage>
Mask squareMask(int size, Coverage at) {
    Mask m;
    if (size <= 0) return m;
    m.w = m.h = size;
    m.a.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            m.a[static_cast<size_t>(y) * size + x] = coverage(at(x + 0.5f, y + 0.5f));
    return m;
}

}  // namespace

// Coverage from the distance of each pixel centre to the arc: a one-pixel ramp is enough to hide
// the steps and costs nothing next to supersampling.
Mask cornerMask(int r) {
    return squareMask(r, [r](float px, float py) {
        float dx = r - px, dy = r - py;
        return r - std::sqrt(dx * dx + dy * dy) + 0.5f;
    });
}

Mask discMask(int d) {
    const float c = d / 2.0f;
    return squareMask(d, [c](float px, float py) {
        float dx = px - c, dy = py - c;
        return c - std::sqrt(dx * dx + dy * dy) + 0.5f;
    });
}

Mask glowMask(int d) {
    const float c = d / 2.0f;
    return squareMask(d, [c](float px, float py) {
        float dx = (px - c) / c, dy = (py - c) / c;
        float q = std::max(0.0f, 1 - (dx * dx + dy * dy));
        // Squared falloff: a soft core without a visible edge, never quite white.
        return 0.6f * q * q;
    });
}

}  // namespace frontend
