#pragma once
#include <SDL.h>

#include <string>

#include "engine/runtime.h"
#include "frontend/sdl/view.h"

namespace frontend {

// Turns SDL events into the runtime's input and app events. The left mouse button and the first
// finger are the finger; positions arrive in window points, are scaled to renderer pixels (high
// DPI) and made relative to the letterboxed view, which is what the game's column bands expect.
// Keys reach the game by their SDL names ("Left", "Space", "F1" …; Escape and the back button as
// the back key "escape"), the same names the headless driver's key command takes; what a key
// does is the game's business. Only F11 stays here: it is the window's own.
class EventRouter {
  public:
    // The window's size in points and its renderer's output in pixels. Recomputes the view and
    // gives its size to the runtime's input.
    void layout(engine::Runtime& rt, int windowW, int windowH, int pixelsW, int pixelsH);
    const View& view() const { return view_; }
    int pixelsWidth() const { return pixelsW_; }
    int pixelsHeight() const { return pixelsH_; }

    // What the window itself must do after an event.
    struct Action {
        bool close = false;             // the app is being closed
        bool toggleFullscreen = false;  // F11
        bool relayout = false;          // the window's size changed
        bool resetTextures = false;     // the renderer lost its textures
        bool repaint = false;           // what was on screen is gone (uncovered, shown again)
        bool keyDown = false;  // a key the game hears went down: the next frame delivers its press
        bool pointer = false;  // a press or a release of the finger (mouse button, touch)
    };
    Action handle(const SDL_Event& e, engine::Runtime& rt);

    // The name the game hears for a key event; empty for a key the game has no use for.
    static std::string keyName(const SDL_KeyboardEvent& key);

    bool minimized() const { return minimized_; }
    // Unmapped or minimised: nothing of the window can be seen, so nothing is painted.
    bool hidden() const { return minimized_ || hidden_; }
    bool pointerDown() const { return down_ != Source::None; }

  private:
    enum class Source { None, Mouse, Finger };
    // A point of the window (in points) as pixels of the view.
    engine::Vec2 fromPoints(float x, float y) const;
    bool inView(engine::Vec2 p) const;
    void press(engine::Runtime& rt, engine::Vec2 p, Source source);
    void onMouse(const SDL_Event& e, engine::Runtime& rt, Action& a);
    void onFinger(const SDL_TouchFingerEvent& f, engine::Runtime& rt, Action& a);
    void onKey(const SDL_KeyboardEvent& key, engine::Runtime& rt, Action& a);
    void onWindow(const SDL_WindowEvent& w, engine::Runtime& rt, Action& a);
    // Minimised or sent to the background: the pointer and keys are let go, the app pauses.
    void toBackground(engine::Runtime& rt);
    void releaseHeld(engine::Runtime& rt, const engine::Vec2* at);
    // The press is taken away without a release, and every key let go: the window lost the
    // pointer and the keyboard.
    void cancelHeld(engine::Runtime& rt);

    View view_{0, 0, 0, 0};
    int windowW_ = 0, windowH_ = 0, pixelsW_ = 0, pixelsH_ = 0;
    Source down_ = Source::None;
    SDL_FingerID finger_ = 0;
    bool minimized_ = false;
    bool hidden_ = false;
};

}  // namespace frontend
