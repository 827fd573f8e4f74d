/*
 * Draws the app icon into a 64 by 64 pixel buffer and hands it to SDL as the window's icon.
 */
#include "frontend/sdl/window_icon.h"

#include <string>
#include <vector>

#include "frontend/sdl/app_icon.h"

namespace frontend {

bool setWindowIcon(SDL_Window* window, const FontFile& font) {
    constexpr int kSize = 64;
    std::vector<uint32_t> px;
    std::string error;
    if (!drawAppIcon(kSize, font, px, error)) return false;
    // The surface borrows px's memory, so px must outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kSize, kSize, 32, kSize * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
    return true;
}

}  // namespace frontend
