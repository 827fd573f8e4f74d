#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontend {

// An 8-bit coverage picture: what the painter turns into white textures and tints.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> a;  // row-major, w * h, 0 = empty, 255 = covered
    uint8_t at(int x, int y) const { return a[static_cast<size_t>(y) * w + x]; }
};

// The top-left quarter of a rounded rectangle of corner radius `r` pixels: r x r, anti-aliased
// along the arc. The painter mirrors it for the other three corners.
Mask cornerMask(int r);
// A filled, anti-aliased disc `d` pixels across.
Mask discMask(int d);
// A soft round glow `d` pixels across: brightest in the middle, fading smoothly to nothing at
// the rim.
Mask glowMask(int d);
// The same glow with a soft hole of `holeW` x `holeH` pixels in its middle, where a label sits:
// the glow rings the label instead of washing over it.
Mask glowMask(int d, int holeW, int holeH);
// The outline of a rounded rectangle `w` x `h` with corner radius `r`: a band `thickness` pixels
// wide just inside its edge, anti-aliased on both sides (the keyboard's focus ring).
Mask ringMask(int w, int h, int r, int thickness);

}  // namespace frontend
