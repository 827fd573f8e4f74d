#pragma once
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>

// Colour checks for painter tests: pictures are ARGB8888, compared with a small tolerance
// because edges and blends round.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
        return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

inline Rgb rgbOf(uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}

inline bool near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A pixel of a surface of any 24- or 32-bit format (a PNG read back may not be ARGB).
inline Rgb surfacePixel(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    const uint8_t* p = row + static_cast<size_t>(x) * s->format->BytesPerPixel;
    uint32_t v = 0;
    SDL_memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

// How many pixels of a rectangle are close to `colour`.
inline int countNear(SDL_Surface* s, int x0, int y0, int w, int h, Rgb colour, int tolerance = 40) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (near(surfacePixel(s, x, y), colour, tolerance)) ++n;
    return n;
}
