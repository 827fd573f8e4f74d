/*
 * Draws into an off-screen surface through SDL's software renderer and saves pictures as PNGs. The
 * constructor reports failure through a null renderer and an error text. Pixel reads and savePng
 * both go through surface(), so they see drawing still queued. saveRendererPng instead copies a
 * given renderer's pixels into a temporary surface and writes that.
 */
#include "frontend/sdl/software_target.h"

#include "frontend/sdl/png_file.h"

namespace frontend {

SoftwareTarget::SoftwareTarget(int width, int height, uint32_t format)
    : width_(width), height_(height), format_(format) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error_ = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                 " is out of range";
        // Both pointers stay null here, so pixel() returns 0 and savePng() hands back this reason.
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!surface_) {
        error_ = std::string("cannot make a picture: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
}

SoftwareTarget::~SoftwareTarget() {
    // The renderer draws into the surface's memory, so it must go first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Surface* SoftwareTarget::surface() {
    if (renderer_) SDL_RenderFlush(renderer_);
    return surface_;
}

uint32_t SoftwareTarget::pixel(int x, int y) {
    SDL_Surface* s = surface();
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    // Rows lie pitch bytes apart, which may exceed width times four, so the row is found in bytes
    // before indexing by pixel.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    if (format_ == SDL_PIXELFORMAT_ARGB8888) return v;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // A format without alpha yields 255 here: pure red in kWindowFormat returns 0xFFFF0000.
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
           (static_cast<uint32_t>(g) << 8) | b;
}

bool SoftwareTarget::savePng(const std::string& path, std::string& error) {
    SDL_Surface* s = surface();
    if (!s) {
        error = error_;
        return false;
    }
    return writePng(s, path, error);
}

bool saveRendererPng(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = "snapshot: the window has no size";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = std::string("snapshot: ") + SDL_GetError();
        return false;
    }
    // SDL converts to the format named here, which must match the surface's own.
    bool ok =
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("snapshot: cannot read the window: ") + SDL_GetError();
    if (ok && !writePng(s, path, error)) {
        error = "snapshot: " + error;
        ok = false;
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace frontend
