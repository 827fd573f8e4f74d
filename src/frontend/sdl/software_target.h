#pragma once
#include <SDL.h>

#include <string>

namespace frontend {

// An off-screen picture with SDL's software renderer on it: no display or video driver needed.
// Used by snapshots, tests and the painter benchmark. ARGB8888 keeps an alpha channel (the app
// icon needs one); kWindowFormat is what a desktop window's surface is, so drawing there costs
// what drawing in the window costs.
class SoftwareTarget {
  public:
    static constexpr uint32_t kWindowFormat = SDL_PIXELFORMAT_RGB888;

    SoftwareTarget(int width, int height, uint32_t format = SDL_PIXELFORMAT_ARGB8888);
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    bool valid() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t format() const { return format_; }

    // The pixel at (x, y) as drawn so far, as ARGB8888 whatever the format (opaque when the
    // format has no alpha); flushes queued drawing first.
    uint32_t pixel(int x, int y);
    SDL_Surface* surface();  // flushed
    bool savePng(const std::string& path, std::string& error);

  private:
    int width_, height_;
    uint32_t format_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

// Saves the current contents of `renderer` (a window's back buffer, before it is presented) as a
// PNG. Returns false with a one-line reason.
bool saveRendererPng(SDL_Renderer* renderer, const std::string& path, std::string& error);

}  // namespace frontend
