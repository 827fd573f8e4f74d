#include "frontend/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/stop_signals.h"
#include "frontend/sdl/event_router.h"
#include "frontend/sdl/event_wait.h"
#include "frontend/sdl/frame_clock.h"
#include "frontend/sdl/mixer_audio.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/repaint_gate.h"
#include "frontend/sdl/software_target.h"
#include "frontend/sdl/startup_clock.h"
#include "frontend/sdl/window_icon.h"
#include "frontend/sdl/window_placement.h"
#include "game/game.h"
#include "game/rewards/simulated_ads.h"

namespace frontend {

namespace {

constexpr int kMinWidth = kMinWindowWidth, kMinHeight = kMinWindowHeight;
constexpr double kFrameSeconds = 1.0 / 60;

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "upmerge: %s\n", message.c_str());
    return code;
}

// SDL falls back to an invisible window when there is no display; playing into one would look
// like a hang, so that only happens when someone asked for it by name.
bool invisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    bool invisible = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
    return invisible && !std::getenv("SDL_VIDEODRIVER");
}

uint64_t clockSeed() {
    uint64_t s = SDL_GetPerformanceCounter() ^
                 static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return s ? s : 1;
}

// Owns SDL's video side for the length of the run.
struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    ~Sdl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// Without a graphics device, OpenGL would be Mesa's CPU rasteriser: some 100 MB of memory and a
// shader compile before the first frame, to do what SDL's own software renderer does in a
// fraction of both. So the software renderer is the choice there (SDL_RENDER_DRIVER overrides).
bool noGraphicsDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
    }
    return true;
#else
    return false;
#endif
}

SDL_Renderer* createRenderer(SDL_Window* window) {
    // The software renderer draws into the window's own framebuffer, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (std::getenv("SDL_RENDER_DRIVER") || !noGraphicsDevice())
        if (SDL_Renderer* r = SDL_CreateRenderer(
                window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
            return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The window's size in points and its output in pixels, as SDL knows them now.
struct Sizes {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    bool operator==(const Sizes&) const = default;
};

Sizes sizesOf(Sdl& sdl) {
    Sizes s;
    SDL_GetWindowSize(sdl.window, &s.ww, &s.wh);
    if (SDL_GetRendererOutputSize(sdl.renderer, &s.pw, &s.ph) != 0) s.pw = s.ww, s.ph = s.wh;
    return s;
}

void relayout(Sdl& sdl, EventRouter& router, engine::Runtime& rt) {
    Sizes s = sizesOf(sdl);
    router.layout(rt, s.ww, s.wh, s.pw, s.ph);
}

// The window's frame loop and what it owns for the length of a run: the router, the audio
// device, the painter. Each frame: the window's events, its size, the way out, the game's step,
// the paint and present, and the wait for the next frame.
class WindowLoop {
  public:
    WindowLoop(const WindowOptions& o, Sdl& sdl, const FontFile& font, engine::Runtime& rt)
        : o_(o),
          sdl_(sdl),
          font_(font),
          rt_(rt),
          clock_(SDL_GetPerformanceFrequency()),
          wait_(sdl.window) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl.renderer, &info);
        rendererName_ = info.name;
        // SDL's software renderer draws straight into the window's own surface, which keeps
        // its picture between frames: a frame then repaints only where it changed, and shows
        // the window server only those areas.
        software_ = rendererName_ == "software";
    }

    // Everything up to the first frame: the router, the audio device, the painter, the game's
    // start, the window shown where it was. Non-zero: the exit code of a run that cannot start.
    int start(std::string& error);
    // Frames until the window closes; the exit code.
    int run();
    // The game's end: its sources closed, then the painter and the device.
    void finish();

  private:
    void newPainter();
    // Routes one event; true for one the player waits to see answered (a press, a key, the
    // close).
    bool handleEvent(const SDL_Event& e);
    void handleEvents();
    void followSizes();
    void checkClosing();
    bool visible() const;
    // Paints when the picture changed (or was lost); false when the snapshot asked for could not
    // be written.
    bool paint();
    void present();
    void waitForNextFrame(uint64_t frameStart);

    const WindowOptions& o_;
    Sdl& sdl_;
    const FontFile& font_;
    engine::Runtime& rt_;
    std::string rendererName_;
    bool software_ = false;
    EventRouter router_;
    std::unique_ptr<MixerAudio> audio_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<WindowPlacement> placement_;
    std::optional<engine::StopSignals> signals_;
    Sizes laidOut_;
    FrameClock clock_;
    RepaintGate gate_;
    EventWait wait_;
    int frames_ = 0, presented_ = 0;
    double slowest_ = 0;  // the longest a frame after the first paint took, in seconds
    bool closing_ = false;
    // A key went down this frame: what it does reaches the scene as a press the next frame
    // delivers, so that frame follows at once instead of a frame later.
    bool keyFollowUp_ = false;
};

void WindowLoop::newPainter() {
    painter_ = std::make_unique<Painter>(sdl_.renderer, font_, &rt_.log());
    painter_->setKeepsPicture(software_);
}

int WindowLoop::start(std::string& error) {
    relayout(sdl_, router_, rt_);
    audio_ = MixerAudio::open(rt_.log());
    if (audio_) rt_.audio().setBackend(audio_.get());
    newPainter();
    if (!painter_->text().valid()) return fail(painter_->text().error(), 2);
    if (!rt_.start(o_.scene, error)) {
        rt_.audio().setBackend(nullptr);
        return fail(error, 2);
    }
    // From here on the frame loop asks; until the game has started, a signal ends the process
    // as usual (a start stuck on a damaged store can still be stopped).
    signals_.emplace();
    rt_.log().info("window: " + rendererName_ + " renderer" + (sdl_.vsync ? " with vsync" : "") +
                   ", font " + font_.path);
    // Shown only once it has its last size, place and fullscreen state back.
    placement_ = std::make_unique<WindowPlacement>(sdl_.window);
    placement_->restore(rt_);
    SDL_ShowWindow(sdl_.window);
    relayout(sdl_, router_, rt_);
    laidOut_ = sizesOf(sdl_);
    return 0;
}

bool WindowLoop::handleEvent(const SDL_Event& e) {
    EventRouter::Action a = router_.handle(e, rt_);
    closing_ = closing_ || a.close;
    keyFollowUp_ = keyFollowUp_ || a.keyDown;
    if (a.toggleFullscreen) rt_.presentation().fullscreen = !rt_.presentation().fullscreen;
    if (a.relayout) relayout(sdl_, router_, rt_);
    if (a.resetTextures) newPainter();
    if (a.repaint) gate_.invalidate();
    return a.close || a.keyDown || a.pointer;
}

void WindowLoop::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

// Not every size change comes as an event (a fullscreen switch without a window manager, a
// high-DPI move): what is drawn follows the sizes themselves.
void WindowLoop::followSizes() {
    placement_->follow(rt_);
    if (Sizes now = sizesOf(sdl_); !(now == laidOut_)) {
        relayout(sdl_, router_, rt_);
        laidOut_ = now;
        gate_.invalidate();
    }
}

// The last frame carries the quit to the game, which saves in it.
void WindowLoop::checkClosing() {
    if (const int signal = engine::StopSignals::caught(); signal && !closing_) {
        rt_.log().info(std::string("window: ") + strsignal(signal) + ": quitting");
        closing_ = true;
    }
    closing_ = closing_ || rt_.quitRequested() || (o_.frames > 0 && frames_ + 1 >= o_.frames);
    if (closing_) {
        placement_->store(rt_);
        rt_.postAppEvent(engine::AppEvent::Quit);
        // Nothing more is heard: the device's close drains beside the last frame.
        rt_.audio().setBackend(nullptr);
        if (audio_) audio_->beginClose();
    }
}

bool WindowLoop::visible() const {
    return !router_.hidden() &&
           (SDL_GetWindowFlags(sdl_.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool WindowLoop::paint() {
    const uint64_t changes = rt_.pictureChanges();
    const bool reduced = rt_.presentation().reducedMotion;
    const bool snapshot = frames_ == o_.snapshotFrame;
    if (!visible() || !(gate_.due(changes, reduced) || snapshot)) return true;
    bool ok = true;
    painter_->setReducedMotion(reduced);
    if (gate_.stale()) painter_->repaintAll();
    painter_->draw(*rt_.root(), router_.view(), router_.pixelsWidth(), router_.pixelsHeight());
    std::string error;
    if (snapshot && !saveRendererPng(sdl_.renderer, o_.snapshotPath, error)) {
        std::fprintf(stderr, "upmerge: %s\n", error.c_str());
        ok = false;
    }
    present();
    gate_.painted(changes, reduced);
    if (++presented_ == 1) rt_.log().info(firstFrameLine());
    return ok;
}

// A GPU presents its whole back buffer. The window's own surface is shown to the window server
// only where the draw repainted it; a whole draw (the first, a resize, a lost picture) shows
// all of it.
void WindowLoop::present() {
    if (!software_) return SDL_RenderPresent(sdl_.renderer);
    SDL_RenderFlush(sdl_.renderer);
    const DrawList::Played& played = painter_->played();
    if (played.whole) {
        SDL_UpdateWindowSurface(sdl_.window);
    } else if (!played.areas.empty()) {
        SDL_UpdateWindowSurfaceRects(sdl_.window, played.areas.data(),
                                     static_cast<int>(played.areas.size()));
    }
}

// Vsync paces a visible window; without it, while minimized, or when a present came back far
// too soon to have waited for the display, we pace ourselves: asleep until the frame's time is
// up, but woken by a press, a key or the close, which the frame that answers it then follows at
// once. So does the frame after a key, which delivers the press the key became.
void WindowLoop::waitForNextFrame(uint64_t frameStart) {
    if (keyFollowUp_) {
        keyFollowUp_ = false;
        return;
    }
    auto spent = [frameStart] {
        return static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
               SDL_GetPerformanceFrequency();
    };
    if (sdl_.vsync && visible() && spent() >= kFrameSeconds / 4) return;
    for (double left = kFrameSeconds - spent(); left > 0; left = kFrameSeconds - spent()) {
        SDL_Event e;
        if (!wait_.direct()) {
            if (!SDL_WaitEventTimeout(&e, static_cast<int>(left * 1000))) return;
            if (handleEvent(e)) return;
            continue;
        }
        // Something arrived: one pump takes all of it.
        if (!wait_.ready(left)) return;
        bool answer = false;
        while (SDL_PollEvent(&e)) answer = handleEvent(e) || answer;
        if (answer) return;
    }
}

int WindowLoop::run() {
    int code = 0;
    while (true) {
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        handleEvents();
        followSizes();
        checkClosing();
        rt_.frame(clock_.tick(frameStart));
        ++frames_;
        if (!paint()) code = 1;
        const double took = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                            SDL_GetPerformanceFrequency();
        if (presented_ > 1) slowest_ = std::max(slowest_, took);
        if (closing_) break;
        waitForNextFrame(frameStart);
    }
    if (o_.snapshotFrame > frames_) {
        std::fprintf(stderr, "upmerge: frame %d was never reached; no snapshot\n",
                     o_.snapshotFrame);
        code = 1;
    }
    rt_.log().info("window: closed after " + std::to_string(frames_) + " frames, " +
                   std::to_string(presented_) + " painted, the slowest in " +
                   std::to_string(static_cast<int>(slowest_ * 1000 + 0.5)) + " ms");
    return code;
}

// The audio device began closing with the last frame (its close waits for the last buffers to
// drain); the scene's sources close their voices with no backend to reach.
void WindowLoop::finish() {
    rt_.stop();
    painter_.reset();
    audio_.reset();
}

// SDL's X11 keyboard opens an input method, and Xlib's local one loads the locale's whole
// Compose table (some 0.6 MB of heap for a UTF-8 locale). The game reads no typed text, only
// keys, which do not go through the table; so it is pointed at an empty one while SDL starts,
// and the variable is put back at once (nothing started later inherits it).
bool startVideo() {
#ifdef __unix__
    const char* kVariable = "XCOMPOSEFILE";
    const bool own = std::getenv(kVariable) == nullptr;
    if (own) setenv(kVariable, "/dev/null", 0);
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (own) unsetenv(kVariable);
    return started;
#else
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
#endif
}

// SDL's video up to a hidden window with its renderer; non-zero: the exit code of a failure.
int openWindow(const WindowOptions& o, const FontFile& font, Sdl& sdl) {
    if (!startVideo())
        return fail(std::string("cannot open a window: ") + SDL_GetError() +
                        " (is there a display? --headless runs without one)",
                    1);
    if (invisibleDriver())
        return fail(
            "no display to open a window on (DISPLAY / WAYLAND_DISPLAY unset?); "
            "--headless runs without one",
            1);
    sdl.window =
        SDL_CreateWindow("Upmerge", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(o.width, kMinWidth), std::max(o.height, kMinHeight),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!sdl.window) return fail(std::string("cannot open a window: ") + SDL_GetError(), 1);
    SDL_SetWindowMinimumSize(sdl.window, kMinWidth, kMinHeight);
    setWindowIcon(sdl.window, font);
    sdl.renderer = createRenderer(sdl.window);
    if (!sdl.renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError(), 1);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl.renderer, &info);
    // The software renderer takes the vsync flag but cannot wait for the display.
    sdl.vsync =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info.name, "software") != 0;
    return 0;
}

engine::Runtime::Options runtimeOptions(const WindowOptions& o) {
    engine::Runtime::Options options;
    options.data = engine::DataFolder(o.dataDir);
    options.seed = o.seed ? o.seed : clockSeed();
    options.reducedMotion = o.reducedMotion;
    return options;
}

// The game on the runtime, with its services; non-zero: the exit code of a failure.
int setUpGame(const WindowOptions& o, engine::Runtime& rt) {
    rt.setGamesService(std::make_unique<engine::LocalGamesService>(rt, o.games));
    rt.log().setEcho(true);
    game::registerGame(rt);
    rewards::useSimulatedAds(rt, o.ads);
    if (o.prepare) o.prepare(rt);
    if (!rt.hasScene(o.scene)) return fail("unknown scene \"" + o.scene + "\"", 2);
    return 0;
}

}  // namespace

int runWindow(const WindowOptions& o) {
    engine::allocateStorePagesAsRead();
    FontFile font;
    std::string error;
    if (!loadFont(o.font, font, error)) return fail(error, 2);

    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL hears SIGINT and SIGTERM but not SIGHUP (the terminal closing); ours hear all three
    // alike, and each closes the window as its close button does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Sdl sdl;
    if (const int code = openWindow(o, font, sdl)) return code;

    engine::Runtime rt(runtimeOptions(o));
    if (const int code = setUpGame(o, rt)) return code;
    WindowLoop loop(o, sdl, font, rt);
    if (const int code = loop.start(error)) return code;
    const int code = loop.run();
    loop.finish();
    return code;
}

}  // namespace frontend
