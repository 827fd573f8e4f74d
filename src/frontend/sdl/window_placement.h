#pragma once
#include <SDL.h>

namespace engine {
class Runtime;
}

namespace frontend {

// The window's size, place and fullscreen state across launches, kept in the settings store, and
// the fullscreen switch itself. Fullscreen is the desktop kind, at the desktop's own resolution:
// asked of the window manager when one runs; without one (a bare X server) nobody would answer
// that request, so the window covers its display itself, borderless.
class WindowPlacement {
  public:
    explicit WindowPlacement(SDL_Window* window) : window_(window) {}

    // Before the window is first shown: the stored size and place, when they still fit on a
    // display, and the presentation's fullscreen.
    void restore(engine::Runtime& rt);
    // Once a frame: carries out a change of the presentation's fullscreen (the settings switch,
    // F11), follows one the window manager made, and notes the windowed size and place.
    void follow(engine::Runtime& rt);
    // Writes the windowed size and place to the store (the game keeps the fullscreen switch).
    void store(engine::Runtime& rt) const;

    bool fullscreen() const { return fullscreen_; }

  private:
    void apply(bool fullscreen);
    void noteWindowed();

    SDL_Window* window_;
    bool fullscreen_ = false;
    bool covering_ = false;  // fullscreen without a window manager: borderless over the display
    bool noted_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
};

// Whether a window manager runs on the window's display; true where that cannot be told
// (window_manager.cpp, apart: X's headers define names that clash with ours).
bool windowManagerRuns(SDL_Window* window);

}  // namespace frontend
