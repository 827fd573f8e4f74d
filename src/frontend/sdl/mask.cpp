#include "frontend/sdl/mask.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

uint8_t coverage(float c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

}  // namespace

// Coverage from the distance of each pixel centre to the arc: a one-pixel ramp is enough to hide
// the steps and costs nothing next to supersampling.
Mask cornerMask(int r) {
    Mask m;
    if (r <= 0) return m;
    m.w = m.h = r;
    m.a.resize(static_cast<size_t>(r) * r);
    for (int y = 0; y < r; ++y)
        for (int x = 0; x < r; ++x) {
            float dx = r - (x + 0.5f), dy = r - (y + 0.5f);
            float d = std::sqrt(dx * dx + dy * dy);
            m.a[static_cast<size_t>(y) * r + x] = coverage(r - d + 0.5f);
        }
    return m;
}

Mask discMask(int d) {
    Mask m;
    if (d <= 0) return m;
    m.w = m.h = d;
    m.a.resize(static_cast<size_t>(d) * d);
    float c = d / 2.0f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            m.a[static_cast<size_t>(y) * d + x] = coverage(c - std::sqrt(dx * dx + dy * dy) + 0.5f);
        }
    return m;
}

Mask glowMask(int d) {
    Mask m;
    if (d <= 0) return m;
    m.w = m.h = d;
    m.a.resize(static_cast<size_t>(d) * d);
    float c = d / 2.0f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            float dx = (x + 0.5f - c) / c, dy = (y + 0.5f - c) / c;
            float q = std::max(0.0f, 1 - (dx * dx + dy * dy));
            // Squared falloff: a soft core without a visible edge, never quite white.
            m.a[static_cast<size_t>(y) * d + x] = coverage(0.6f * q * q);
        }
    return m;
}

}  // namespace frontend
