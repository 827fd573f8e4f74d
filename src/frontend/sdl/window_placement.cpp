/*
 * Carries the window's size, place and fullscreen state between the settings store, the
 * presentation and SDL. restore runs first and takes the initial windowed rectangle; follow then
 * reconciles SDL's state with the presentation's flag and refreshes that rectangle while the
 * window is plain; store writes it out. The rectangle is left alone in fullscreen, so leaving
 * fullscreen returns the window to its earlier size and place.
 */
#include "frontend/sdl/window_placement.h"

#include <algorithm>

#include "engine/runtime.h"
#include "game/persistence/keys.h"

namespace frontend {

namespace {

constexpr int kMinVisible = 64;  // points of a restored window that must lie on a display

int storedInt(engine::Runtime& rt, const IntKey& key) {
    return rt.prefs().has(key.name) ? rt.prefs().getInt(key.name) : key.fallback;
}

// Both overlaps must reach 64 on one and the same display: a window at x 1900 on a display
// spanning 0 to 1920 shows 20 points and fails.
bool onSomeDisplay(const SDL_Rect& r) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect d;
        if (SDL_GetDisplayBounds(i, &d) != 0) continue;
        SDL_Rect both;
        if (SDL_IntersectRect(&r, &d, &both) && both.w >= kMinVisible && both.h >= kMinVisible)
            return true;
    }
    return false;
}

}  // namespace

void WindowPlacement::restore(engine::Runtime& rt) {
    auto& prefs = rt.prefs();
    if (prefs.has(keys::windoww.name) && prefs.has(keys::windowh.name)) {
        int w = std::max(storedInt(rt, keys::windoww), 1);
        int h = std::max(storedInt(rt, keys::windowh), 1);
        SDL_SetWindowSize(window_, w, h);
        if (prefs.has(keys::windowx.name) && prefs.has(keys::windowy.name)) {
            SDL_Rect r{storedInt(rt, keys::windowx), storedInt(rt, keys::windowy), w, h};
            // A display that was unplugged since would leave the window out of sight.
            if (onSomeDisplay(r)) SDL_SetWindowPosition(window_, r.x, r.y);
        }
    }
    // Noted before fullscreen is applied, so apply(false) has a windowed rectangle to go back to.
    noteWindowed();
    if (rt.presentation().fullscreen) apply(true);
}

void WindowPlacement::noteWindowed() {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    noted_ = true;
}

void WindowPlacement::apply(bool on) {
    fullscreen_ = on;
    if (on) {
        if (windowManagerRuns(window_)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        // Nobody would answer a fullscreen request, and SDL would take the display's size for
        // the window's anyway: cover the display with the window itself.
        SDL_Rect d;
        // A failed lookup gives a negative index; display 0 then stands in.
        int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
        if (SDL_GetDisplayBounds(index, &d) != 0) return;
        covering_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, d.x, d.y);
        SDL_SetWindowSize(window_, d.w, d.h);
        return;
    }
    // covering_ tells which way fullscreen was entered, so it is undone the same way.
    if (covering_) {
        covering_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
    }
    if (noted_ && windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

void WindowPlacement::follow(engine::Runtime& rt) {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    const bool managerFullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    // The window manager's own fullscreen key (or a desktop's) changes it behind our back.
    if (!covering_ && managerFullscreen != fullscreen_) {
        // Copying the manager's state into the presentation keeps the next test from undoing it. A
        // covering window lacks SDL's fullscreen flag, hence the exclusion in the condition.
        fullscreen_ = managerFullscreen;
        rt.presentation().fullscreen = managerFullscreen;
    }
    if (rt.presentation().fullscreen != fullscreen_) apply(rt.presentation().fullscreen);
    // A maximized or minimized window keeps the last plain rectangle, which is the one store
    // writes.
    if (!fullscreen_ && !(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) noteWindowed();
}

void WindowPlacement::store(engine::Runtime& rt) const {
    if (!noted_ || windowed_.w <= 0 || windowed_.h <= 0) return;
    auto& prefs = rt.prefs();
    prefs.setInt(keys::windowx.name, windowed_.x);
    prefs.setInt(keys::windowy.name, windowed_.y);
    prefs.setInt(keys::windoww.name, windowed_.w);
    prefs.setInt(keys::windowh.name, windowed_.h);
}

}  // namespace frontend
