#pragma once

namespace engine {
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// Relative luminance of a colour's red, green and blue (0–1 each, sRGB), as the WCAG contrast
// rule defines it; alpha is ignored.
float relativeLuminance(const Color& c);
// The WCAG contrast ratio of two colours: 1 (the same) to 21 (black on white).
float contrastRatio(const Color& a, const Color& b);

// The dark ink labels take on light tiles: a near-black with a touch of the game's night blue.
inline constexpr Color kDarkInk{8.0f / 255, 8.0f / 255, 14.0f / 255, 1};
inline constexpr Color kWhiteInk{1, 1, 1, 1};
// White or the dark ink, whichever stands out more on `background`.
Color readableInk(const Color& background);

}  // namespace engine
