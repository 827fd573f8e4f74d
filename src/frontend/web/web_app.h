#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "frontend/headless/driver.h"
#include "frontend/sdl/event_router.h"
#include "frontend/sdl/frame_clock.h"
#include "frontend/sdl/mixer_audio.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/repaint_gate.h"

namespace frontend {

// What the page starts the game with (its address's query: see page.js).
struct WebOptions {
    std::string scene;    // first scene; empty: the game's own
    uint64_t seed = 0;    // 0: from the clock
    bool driven = false;  // tests: frames advance only through the driver's commands
    bool reducedMotion = false;
    std::string dataDir = "/data";                    // mirrored to IndexedDB by persist.js
    std::string font = "/fonts/DejaVuSans-Bold.ttf";  // packed with the page
};

// The game in a browser tab: the canvas is the window, the browser's frame callback is the
// frame loop, and the page's lifecycle is the app's. It is the desktop window's loop with the
// same runtime, event router, painter and audio; only the loop's owner differs.
class WebApp {
  public:
    // Opens the canvas and starts the game; null with `error` set when it cannot.
    static std::unique_ptr<WebApp> open(const WebOptions& options, std::string& error);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // One browser frame: events, a game frame (unless driven), a paint when the picture
    // changed, then the data folder's changes handed to IndexedDB.
    void browserFrame();
    // Events and a paint without a game frame: what a driven page does between commands.
    void pump();
    // A driver command line; the answer line (empty for a blank line).
    std::string command(const std::string& line);
    // The page was hidden (true) or shown again: the app's pause and resume. While hidden the
    // browser runs no frames, so the pause is heard by a frame run at once.
    void setHidden(bool hidden);
    // The browser's back gesture: the back key, held for one frame (the game reads it held, as
    // a real key is held for a while) and let go after it.
    void back();
    // The page is being left: the app's quit, carried by one last frame that saves.
    void leave();
    bool closed() const { return closed_; }

  private:
    WebApp() = default;
    void pollEvents();
    void paint();
    void gameFrame();
    void afterFrame();
    void relayout();
    void close();
    // Lets go of the back key once a frame has run since it went down.
    void releaseBack();

    WebOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::Runtime> rt_;
    std::unique_ptr<MixerAudio> audio_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<Driver> driver_;
    FontFile font_;
    EventRouter router_;
    FrameClock clock_{1};
    RepaintGate gate_;
    int winW_ = 0, winH_ = 0, pixW_ = 0, pixH_ = 0;
    bool closed_ = false;
    bool backHeld_ = false;
    uint64_t backFrame_ = 0;
    int painted_ = 0;
};

}  // namespace frontend
