#include "frontend/sdl/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "engine/stop_signals.h"
#include "frontend/sdl/event_router.h"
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

}  // namespace

int runWindow(const WindowOptions& o) {
    FontFile font;
    std::string error;
    if (!loadFont(o.font, font, error)) return fail(error, 2);

    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL hears SIGINT and SIGTERM but not SIGHUP (the terminal closing); ours hear all three
    // alike, and each closes the window as its close button does.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Sdl sdl;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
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

    engine::Runtime::Options options;
    options.data = engine::DataFolder(o.dataDir);
    options.seed = o.seed ? o.seed : clockSeed();
    options.reducedMotion = o.reducedMotion;
    engine::Runtime rt(options);
    rt.setGamesService(std::make_unique<engine::LocalGamesService>(rt, o.games));
    rt.log().setEcho(true);
    game::registerGame(rt);
    rewards::useSimulatedAds(rt, o.ads);
    if (o.prepare) o.prepare(rt);
    if (!rt.hasScene(o.scene)) return fail("unknown scene \"" + o.scene + "\"", 2);

    EventRouter router;
    relayout(sdl, router, rt);
    std::unique_ptr<MixerAudio> audio = MixerAudio::open(rt.log());
    if (audio) rt.audio().setBackend(audio.get());
    // SDL's software renderer draws straight into the window's framebuffer, which keeps its
    // picture between frames: a frame then repaints only where it changed.
    const bool keepsPicture = std::strcmp(info.name, "software") == 0;
    auto painter = std::make_unique<Painter>(sdl.renderer, font, &rt.log());
    painter->setKeepsPicture(keepsPicture);
    if (!painter->text().valid()) return fail(painter->text().error(), 2);
    if (!rt.start(o.scene, error)) {
        rt.audio().setBackend(nullptr);
        return fail(error, 2);
    }
    // From here on the frame loop asks; until the game has started, a signal ends the process
    // as usual (a start stuck on a damaged store can still be stopped).
    const engine::StopSignals signals;
    rt.log().info(std::string("window: ") + info.name + " renderer" +
                  (sdl.vsync ? " with vsync" : "") + ", font " + font.path);
    // Shown only once it has its last size, place and fullscreen state back.
    WindowPlacement placement(sdl.window);
    placement.restore(rt);
    SDL_ShowWindow(sdl.window);
    relayout(sdl, router, rt);
    Sizes laidOut = sizesOf(sdl);

    FrameClock clock(SDL_GetPerformanceFrequency());
    RepaintGate gate;
    int frames = 0, presented = 0, code = 0;
    bool closing = false;
    while (true) {
        uint64_t frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            EventRouter::Action a = router.handle(e, rt);
            closing = closing || a.close;
            if (a.toggleFullscreen) rt.presentation().fullscreen = !rt.presentation().fullscreen;
            if (a.relayout) relayout(sdl, router, rt);
            if (a.resetTextures) {
                painter = std::make_unique<Painter>(sdl.renderer, font, &rt.log());
                painter->setKeepsPicture(keepsPicture);
            }
            if (a.repaint) gate.invalidate();
        }
        placement.follow(rt);
        // Not every size change comes as an event (a fullscreen switch without a window
        // manager, a high-DPI move): what is drawn follows the sizes themselves.
        if (Sizes now = sizesOf(sdl); !(now == laidOut)) {
            relayout(sdl, router, rt);
            laidOut = now;
            gate.invalidate();
        }
        // The last frame carries the quit to the game, which saves in it.
        if (const int signal = engine::StopSignals::caught(); signal && !closing) {
            rt.log().info(std::string("window: ") + strsignal(signal) + ": quitting");
            closing = true;
        }
        closing = closing || rt.quitRequested() || (o.frames > 0 && frames + 1 >= o.frames);
        if (closing) {
            placement.store(rt);
            rt.postAppEvent(engine::AppEvent::Quit);
            // Nothing more is heard: the device's close drains beside the last frame.
            rt.audio().setBackend(nullptr);
            if (audio) audio->beginClose();
        }

        rt.frame(clock.tick(frameStart));
        ++frames;

        bool visible = !router.hidden() && (SDL_GetWindowFlags(sdl.window) &
                                            (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
        uint64_t changes = rt.pictureChanges();
        bool reduced = rt.presentation().reducedMotion;
        if (visible && (gate.due(changes, reduced) || frames == o.snapshotFrame)) {
            painter->setReducedMotion(reduced);
            if (gate.stale()) painter->repaintAll();
            painter->draw(*rt.root(), router.view(), router.pixelsWidth(), router.pixelsHeight());
            if (frames == o.snapshotFrame &&
                !saveRendererPng(sdl.renderer, o.snapshotPath, error)) {
                std::fprintf(stderr, "upmerge: %s\n", error.c_str());
                code = 1;
            }
            SDL_RenderPresent(sdl.renderer);
            gate.painted(changes, reduced);
            if (++presented == 1) rt.log().info(firstFrameLine());
        }
        if (closing) break;
        // Vsync paces a visible window; without it, while minimized, or when a present came
        // back far too soon to have waited for the display, we pace ourselves.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                       SDL_GetPerformanceFrequency();
        if (!sdl.vsync || !visible || spent < kFrameSeconds / 4) {
            if (spent < kFrameSeconds)
                SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
        }
    }
    if (o.snapshotFrame > frames) {
        std::fprintf(stderr, "upmerge: frame %d was never reached; no snapshot\n", o.snapshotFrame);
        code = 1;
    }
    rt.log().info("window: closed after " + std::to_string(frames) + " frames, " +
                  std::to_string(presented) + " painted");
    // The audio device began closing with the last frame (its close waits for the last buffers
    // to drain); the scene's sources close their voices with no backend to reach.
    rt.stop();
    painter.reset();
    audio.reset();
    return code;
}

}  // namespace frontend
