#include "frontend/sdl/mask.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

// Rounded half away from zero, as lround would: in double, adding the half is exact.
uint8_t coverage(float c) {
    return static_cast<uint8_t>(static_cast<double>(std::clamp(c, 0.0f, 1.0f) * 255) + 0.5);
}

// A size x size mask of no coverage (empty for a size of none).
Mask blankMask(int size) {
    Mask m;
    if (size <= 0) return m;
    m.w = m.h = size;
    m.a.resize(static_cast<size_t>(size) * size);
    return m;
}

// A size x size mask with each pixel's coverage from a function of its centre.
template <class Coverage>
Mask squareMask(int size, Coverage at) {
    Mask m = blankMask(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            m.a[static_cast<size_t>(y) * size + x] = coverage(at(x + 0.5f, y + 0.5f));
    return m;
}

// The same for a function that is symmetric about the mask's middle lines: pixel centres x + 0.5
// and size - 0.5 - x lie exactly as far from size / 2 in float, so one quarter is worked out and
// mirrored, pixel for pixel what the whole would be.
template <class Coverage>
Mask mirroredMask(int size, Coverage at) {
    Mask m = blankMask(size);
    const int half = (size + 1) / 2;
    for (int y = 0; y < half; ++y) {
        uint8_t* row = &m.a[static_cast<size_t>(y) * size];
        for (int x = 0; x < half; ++x)
            row[x] = row[size - 1 - x] = coverage(at(x + 0.5f, y + 0.5f));
        if (size - 1 - y != y)
            std::copy(row, row + size, &m.a[static_cast<size_t>(size - 1 - y) * size]);
    }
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
    return mirroredMask(d, [c](float px, float py) {
        float dx = px - c, dy = py - c;
        return c - std::sqrt(dx * dx + dy * dy) + 0.5f;
    });
}

Mask glowMask(int d) {
    const float c = d / 2.0f;
    return mirroredMask(d, [c](float px, float py) {
        float dx = (px - c) / c, dy = (py - c) / c;
        float q = std::max(0.0f, 1 - (dx * dx + dy * dy));
        // Squared falloff: a soft core without a visible edge, never quite white.
        return 0.6f * q * q;
    });
}

Mask glowMask(int d, int holeW, int holeH) {
    const float c = d / 2.0f, hw = holeW / 2.0f, hh = holeH / 2.0f;
    const float ramp = std::max(2.0f, d * 0.08f);
    return mirroredMask(d, [=](float px, float py) {
        float dx = (px - c) / c, dy = (py - c) / c;
        float q = std::max(0.0f, 1 - (dx * dx + dy * dy));
        // Distance outside the hole's rectangle, in pixels: nothing inside, full past the ramp.
        float ox = std::max(0.0f, std::fabs(px - c) - hw),
              oy = std::max(0.0f, std::fabs(py - c) - hh);
        float k = std::clamp(std::sqrt(ox * ox + oy * oy) / ramp, 0.0f, 1.0f);
        return 0.6f * q * q * k * k * (3 - 2 * k);
    });
}

Mask ringMask(int w, int h, int r, int thickness) {
    Mask m;
    if (w <= 0 || h <= 0 || thickness <= 0) return m;
    m.w = w;
    m.h = h;
    m.a.resize(static_cast<size_t>(w) * h);
    const float hw = w / 2.0f, hh = h / 2.0f;
    const float rr = static_cast<float>(std::clamp(r, 0, std::min(w, h) / 2));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Signed distance from the pixel centre to the rounded rectangle's edge (inside < 0).
            float qx = std::fabs(x + 0.5f - hw) - (hw - rr),
                  qy = std::fabs(y + 0.5f - hh) - (hh - rr);
            float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) +
                                      std::max(qy, 0.0f) * std::max(qy, 0.0f));
            float d = outside + std::min(std::max(qx, qy), 0.0f) - rr;
            float outer = std::clamp(0.5f - d, 0.0f, 1.0f);
            float inner = std::clamp(0.5f - (d + thickness), 0.0f, 1.0f);
            m.a[static_cast<size_t>(y) * w + x] = coverage(outer - inner);
        }
    return m;
}

}  // namespace frontend
