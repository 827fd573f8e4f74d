#include "engine/color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float linear(float channel) {
    float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float relativeLuminance(const Color& c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrastRatio(const Color& a, const Color& b) {
    float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Asked for every label on a tile in every painted frame: the two inks' luminances are worked out
// once, and the ratios compared as contrastRatio works them out.
Color readableInk(const Color& background) {
    static const float white = relativeLuminance(kWhiteInk), dark = relativeLuminance(kDarkInk);
    const float l = relativeLuminance(background);
    auto ratio = [](float la, float lb) {
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    return ratio(white, l) >= ratio(dark, l) ? kWhiteInk : kDarkInk;
}

}  // namespace engine
