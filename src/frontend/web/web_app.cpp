#include "frontend/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/games_service.h"
#include "frontend/sdl/font_file.h"
#include "game/game.h"
#include "game/rewards/simulated_ads.h"
#include "sim/replay/digest.h"

namespace frontend {

namespace {

uint64_t clockSeed() {
    uint64_t s = SDL_GetPerformanceCounter() ^
                 static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return s ? s : 1;
}

engine::LocalGamesSettings gamesSettings() {
    engine::LocalGamesSettings s;
    s.playerName = "Player";
    s.clock = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    return s;
}

// The page's hooks (persist.js, page.js); each is optional, so the module also runs bare.
void tellPage(const char* hook, int value) {
    EM_ASM(
        {
            var f = Module[UTF8ToString($0)];
            if (f) f($1);
        },
        hook, value);
}

constexpr const char* kCanvas = "#canvas";

// The canvas's size on the page in device pixels.
void canvasPixels(int& w, int& h) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    if (ratio <= 0) ratio = 1;
    w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event backKey(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    return e;
}

}  // namespace

std::unique_ptr<WebApp> WebApp::open(const WebOptions& o, std::string& error) {
    std::unique_ptr<WebApp> app(new WebApp);
    app->options_ = o;
    if (!loadFont(o.font, app->font_, error)) return nullptr;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot use the canvas: ") + SDL_GetError();
        return nullptr;
    }
    // The page sizes the canvas in CSS pixels (the whole viewport); the window is that size
    // in device pixels, so a phone gets its full resolution and sharp labels. (SDL's own
    // high-DPI switch sizes the canvas but not the software renderer's framebuffer.)
    int w = 0, h = 0;
    canvasPixels(w, h);
    app->window_ = SDL_CreateWindow("Upmerge", 0, 0, w, h, 0);
    if (!app->window_) {
        error = std::string("cannot use the canvas: ") + SDL_GetError();
        return nullptr;
    }
    // The software renderer keeps its picture between frames, so a frame repaints only where
    // it changed, and its pixels are the desktop's and the snapshots'.
    app->renderer_ = SDL_CreateRenderer(app->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!app->renderer_) {
        error = std::string("cannot draw on the canvas: ") + SDL_GetError();
        return nullptr;
    }

    engine::Runtime::Options options;
    options.data = engine::DataFolder(o.dataDir);
    options.seed = o.seed ? o.seed : clockSeed();
    options.reducedMotion = o.reducedMotion;
    app->rt_ = std::make_unique<engine::Runtime>(options);
    engine::Runtime& rt = *app->rt_;
    rt.setGamesService(std::make_unique<engine::LocalGamesService>(rt, gamesSettings()));
    rt.log().setEcho(true);
    game::registerGame(rt);
    rewards::useSimulatedAds(rt, engine::AdOutcome::Reward);
    const std::string scene = o.scene.empty() ? game::firstScene() : o.scene;
    if (!rt.hasScene(scene)) {
        error = "unknown scene \"" + scene + "\"";
        return nullptr;
    }
    app->relayout();
    // Browsers start sound only after a tap; the page resumes the device's context then.
    app->audio_ = MixerAudio::open(rt.log());
    if (app->audio_) rt.audio().setBackend(app->audio_.get());
    app->painter_ = std::make_unique<Painter>(app->renderer_, app->font_, &rt.log());
    app->painter_->setKeepsPicture(true);
    if (!app->painter_->text().valid()) {
        error = app->painter_->text().error();
        return nullptr;
    }
    if (!rt.start(scene, error)) {
        rt.audio().setBackend(nullptr);
        return nullptr;
    }
    app->clock_ = FrameClock(SDL_GetPerformanceFrequency());
    if (o.driven) {
        app->driver_ = std::make_unique<Driver>(rt, scene);
        app->driver_->addCommand("digest", [&rt](const nlohmann::json&) {
            return nlohmann::json{{"ok", true}, {"digest", sim::stateDigest(rt).toJson()}};
        });
    }
    return app;
}

WebApp::~WebApp() {
    if (rt_) {
        rt_->audio().setBackend(nullptr);
        if (rt_->running()) rt_->stop();
    }
    painter_.reset();
    audio_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WebApp::relayout() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) pw = ww, ph = wh;
    if (ww == winW_ && wh == winH_ && pw == pixW_ && ph == pixH_) return;
    winW_ = ww, winH_ = wh, pixW_ = pw, pixH_ = ph;
    router_.layout(*rt_, ww, wh, pw, ph);
    gate_.invalidate();
}

void WebApp::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        EventRouter::Action a = router_.handle(e, *rt_);
        // A closing tab is the page's business (leave()); the toggle is the browser's own.
        if (a.relayout) relayout();
        if (a.resetTextures) {
            painter_ = std::make_unique<Painter>(renderer_, font_, &rt_->log());
            painter_->setKeepsPicture(true);
        }
        if (a.repaint) gate_.invalidate();
    }
    // The page's size and pixel ratio change without SDL hearing of it (the window is not
    // resizable to SDL, which would size it in CSS pixels): the window follows the canvas.
    int w = 0, h = 0;
    canvasPixels(w, h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (w != ww || h != wh) SDL_SetWindowSize(window_, w, h);
    relayout();
}

void WebApp::paint() {
    if (router_.hidden() || router_.view().empty()) return;
    uint64_t changes = rt_->pictureChanges();
    bool reduced = rt_->presentation().reducedMotion;
    if (!gate_.due(changes, reduced)) return;
    painter_->setReducedMotion(reduced);
    if (gate_.stale()) painter_->repaintAll();
    painter_->draw(*rt_->root(), router_.view(), router_.pixelsWidth(), router_.pixelsHeight());
    SDL_RenderPresent(renderer_);
    gate_.painted(changes, reduced);
    tellPage("upmergePainted", ++painted_);
}

void WebApp::gameFrame() {
    // A driven page's frames are the driver's fixed steps, the last one (leaving) too.
    rt_->frame(driver_ ? FrameClock::kFirstStep : clock_.tick(SDL_GetPerformanceCounter()));
}

void WebApp::afterFrame() {
    releaseBack();
    // What the frame committed to the data folder goes to IndexedDB as one transaction.
    tellPage("upmergeAfterFrame", 0);
    if (rt_->quitRequested()) leave();
}

void WebApp::browserFrame() {
    if (closed_) return;
    pollEvents();
    if (!driver_) gameFrame();
    paint();
    afterFrame();
}

void WebApp::pump() {
    if (closed_) return;
    pollEvents();
    paint();
    afterFrame();
}

std::string WebApp::command(const std::string& line) {
    if (!driver_ || closed_) return R"({"ok":false,"error":"the page is not driven"})";
    std::string answer = driver_->handle(line);
    afterFrame();
    return answer;
}

void WebApp::setHidden(bool hidden) {
    if (closed_) return;
    router_.handle(appEvent(hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND),
                   *rt_);
    if (hidden && !driver_) {
        gameFrame();
        afterFrame();
    }
    if (!hidden) gate_.invalidate();
}

void WebApp::back() {
    if (closed_ || backHeld_) return;
    router_.handle(backKey(true), *rt_);
    backHeld_ = true;
    backFrame_ = rt_->time().frameCount();
}

void WebApp::releaseBack() {
    if (!backHeld_ || rt_->time().frameCount() == backFrame_) return;
    router_.handle(backKey(false), *rt_);
    backHeld_ = false;
}

void WebApp::leave() {
    if (closed_) return;
    // As the window closes: the quit reaches the game in one more frame, which saves.
    rt_->postAppEvent(engine::AppEvent::Quit);
    gameFrame();
    close();
}

void WebApp::close() {
    if (closed_) return;
    closed_ = true;
    rt_->audio().setBackend(nullptr);
    rt_->stop();
    tellPage("upmergeAfterFrame", 0);
    tellPage("upmergeClosed", 0);
}

}  // namespace frontend
