#include "frontend/sdl/window_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/sdl/icons.h"

namespace frontend {

void setWindowIcon(SDL_Window* window) {
    constexpr int kSize = 64;
    IconCanvas crown;
    findIcon("crown")(crown);
    Mask m = crown.rasterize(kSize * 5 / 8, kSize * 5 / 8);
    int off = (kSize - m.w) / 2;
    std::vector<uint32_t> px(kSize * kSize);
    const float r = 14, half = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // A rounded square in the colour of the first block, with the crown over it in white.
            float dx = std::max(std::fabs(x + 0.5f - half) - (half - r), 0.0f);
            float dy = std::max(std::fabs(y + 0.5f - half) - (half - r), 0.0f);
            float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            float w = 0;
            if (x >= off && y >= off && x < off + m.w && y < off + m.h)
                w = m.at(x - off, y - off) / 255.0f;
            auto ch = [&](float tile) {
                return static_cast<uint32_t>(std::lround(tile + (255 - tile) * w));
            };
            uint32_t a = static_cast<uint32_t>(std::lround(cover * 255));
            px[y * kSize + x] = (a << 24) | (ch(250) << 16) | (ch(66) << 8) | ch(255);
        }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kSize, kSize, 32, kSize * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

}  // namespace frontend
