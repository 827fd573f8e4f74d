/*
 * Feeds hand-built SDL events to the router and checks what reaches a running game, what the
 * router reports of its own state, and what it asks the window to do. The fixture starts a runtime
 * whose one scene holds a single touch area, and a behaviour on it notes each call it gets. A
 * layout call tells the router the window's size and so where the view lies, and pointer positions
 * are turned into view pixels by it. Pointer tests therefore lay out, send, step a frame and then
 * read the notes. The tests at the end leave the router out and check the frame clock and the
 * fitting of the canvas.
 */
#include "frontend/sdl/event_router.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/behaviour.h"
#include "frontend/sdl/frame_clock.h"

using namespace engine;
using frontend::EventRouter;

namespace {

// Records what reaches the game: presses, drags and releases on a touch area over the whole
// canvas, and the app events.
class Recorder : public Behaviour {
  public:
    // Positions are in pixels of the view, not of the window: the left edge of the view is x 0,
    // and a point over the left bar is negative.
    std::vector<Vec2> presses, drags, releases, cancels;
    std::vector<std::string> app;
    // Uses the object's touch area without a check, so the area has to be there before this runs;
    // the scene adds it ahead of the behaviour.
    void awake() override {
        TouchArea& t = *object().touchArea();
        t.onPress = [this](Vec2 p) { presses.push_back(p); };
        t.onDrag = [this](Vec2 p) { drags.push_back(p); };
        t.onRelease = [this](Vec2 p) { releases.push_back(p); };
        t.onCancel = [this](Vec2 p) { cancels.push_back(p); };
    }
    // The app events share one list, so a test can check their order across kinds and not just
    // their number.
    void onAppQuit() override { app.push_back("quit"); }
    void onAppFocus(bool f) override { app.push_back(f ? "focus" : "blur"); }
    void onAppPause(bool p) override { app.push_back(p ? "pause" : "resume"); }
};

class EventRouterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Options o;
        o.memoryStore = true;
        rt = std::make_unique<Runtime>(o);
        // The builder hands the recorder out through `rec`, which points into the scene and is
        // good only as long as `rt` holds it.
        rt->registerScene("touch", [this](Runtime&, Object& root) {
            Object& pad = root.createChild("pad");
            pad.addTouchArea().size = {720, 1280};
            rec = &pad.addBehaviour<Recorder>();
        });
        std::string error;
        ASSERT_TRUE(rt->start("touch", error)) << error;
    }
    // Each event replaces `last`, so an action has to be checked before the next send.
    void send(const SDL_Event& e) { last = router.handle(e, *rt); }
    // SDL_Event is a union, so the position goes into the member that `type` selects. For a
    // motion, `button` is not used.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                           Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, where the mouse has
    // window points.
    static SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x, e.tfinger.y = y, e.tfinger.fingerId = id;
        return e;
    }
    // A `repeat` other than 0 marks the key-downs that SDL sends while a key stays held.
    static SDL_Event key(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    void frame() { rt->frame(1 / 60.f); }

    std::unique_ptr<Runtime> rt;
    Recorder* rec = nullptr;
    EventRouter router;
    EventRouter::Action last;
};

// Where a click lands in the view, for window sizes with bars at the sides, above and below, and
// high-DPI outputs with twice the pixels of the window's points.
TEST_F(EventRouterTest, ClicksLandInViewPixelsAtEveryWindowShape) {
    struct Case {
        const char* name;
        int windowW, windowH, pixelsW, pixelsH;
        int clickX, clickY;    // in window points
        float viewW, viewH;    // the view the game is told about
        float pressX, pressY;  // where the press lands in it
    } cases[] = {
        {"exact", 450, 800, 450, 800, 100, 200, 450, 800, 100, 200},
        {"wide: bars left and right", 900, 800, 900, 800, 325, 200, 450, 800, 100, 200},
        {"tall: bars above and below", 450, 1000, 450, 1000, 100, 300, 450, 800, 100, 200},
        {"high DPI", 450, 800, 900, 1600, 100, 200, 900, 1600, 200, 400},
        {"high DPI and wide", 900, 800, 1800, 1600, 325, 200, 900, 1600, 200, 400},
    };
    // In the wide row the 450 pixel view leaves bars of (900 - 450) / 2 = 225, so a click at 325
    // lands at 100. With high DPI on top, the click is first doubled to 650, the bar is 450, and
    // the press lands at 200. The button-up ends each press, so the next row starts with no
    // pointer held.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec->presses.clear();
        router.layout(*rt, c.windowW, c.windowH, c.pixelsW, c.pixelsH);
        EXPECT_EQ(rt->input().screenWidth(), c.viewW);
        EXPECT_EQ(rt->input().screenHeight(), c.viewH);
        send(mouse(SDL_MOUSEBUTTONDOWN, c.clickX, c.clickY));
        send(mouse(SDL_MOUSEBUTTONUP, c.clickX, c.clickY));
        frame();
        ASSERT_EQ(rec->presses.size(), 1u);
        EXPECT_FLOAT_EQ(rec->presses[0].x, c.pressX);
        EXPECT_FLOAT_EQ(rec->presses[0].y, c.pressY);
    }
}

// The game's column bands are fractions of the view's width: on a wide window the pixel under
// the middle of each drawn column must fall in that column's band.
TEST_F(EventRouterTest, ColumnBandsLineUpWithTheDrawnColumnsInAWideWindow) {
    // The view is 450 wide and starts at x 275. Column 0 at canvas -248 is drawn at pixel 345,
    // which is 70 within the view, and its band runs from about 31 to 109.
    router.layout(*rt, 1000, 800, 1000, 800);
    const frontend::View& v = router.view();
    for (int i = 0; i < 5; ++i) {
        float columnX = -248.0f + 124 * i;            // canvas units
        float pixel = v.toPixels({columnX, 0, 0}).x;  // where the painter draws it
        rec->presses.clear();
        send(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(pixel), 400));
        send(mouse(SDL_MOUSEBUTTONUP, static_cast<int>(pixel), 400));
        frame();
        ASSERT_EQ(rec->presses.size(), 1u);
        float w = rt->input().screenWidth();
        float x = rec->presses[0].x;
        EXPECT_GT(x, w * 0.06944f + w * 0.17222f * i) << i;
        EXPECT_LT(x, w * 0.06944f + w * 0.17222f * (i + 1)) << i;
    }
}

TEST_F(EventRouterTest, PressesOnTheBarsAreIgnored) {
    router.layout(*rt, 900, 800, 900, 800);  // view from x 225 to 675
    // Both sides of each edge matter: 224 is the last pixel of the left bar, and 675 = 225 + 450
    // is the first one past the view. The release of an ignored press must not reach the game
    // either.
    for (int x : {0, 224, 675, 899}) {
        send(mouse(SDL_MOUSEBUTTONDOWN, x, 400));
        send(mouse(SDL_MOUSEBUTTONUP, x, 400));
    }
    frame();
    EXPECT_TRUE(rec->presses.empty());
    EXPECT_TRUE(rec->releases.empty());
}

TEST_F(EventRouterTest, ADragFollowsTheMouseEvenOverTheBarsUntilRelease) {
    router.layout(*rt, 900, 800, 900, 800);
    send(mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
    frame();
    send(mouse(SDL_MOUSEMOTION, 500, 410));
    frame();
    send(mouse(SDL_MOUSEMOTION, 100, 420));  // over the left bar
    frame();
    send(mouse(SDL_MOUSEBUTTONUP, 120, 430));
    frame();
    // Two motions give three drags, because the frame that takes the press also reports a drag at
    // the press point. The release adds none.
    ASSERT_EQ(rec->drags.size(), 3u);
    EXPECT_EQ(rec->drags[0], Vec2({75, 400}));
    EXPECT_EQ(rec->drags[1], Vec2({275, 410}));
    // Positions are not clamped to the view: 100 - 225 is -125, and the release below is at 120 -
    // 225 = -105.
    EXPECT_EQ(rec->drags[2], Vec2({-125, 420}));
    ASSERT_EQ(rec->releases.size(), 1u);
    EXPECT_EQ(rec->releases[0], Vec2({-105, 430}));
    EXPECT_FALSE(router.pointerDown());
}

// SDL marks the mouse events it makes out of touches with SDL_TOUCH_MOUSEID. They are dropped
// because the finger events already tell of the same touch, which would otherwise count twice.
TEST_F(EventRouterTest, OtherButtonsAndTouchMadeMiceAreNotTheFinger) {
    router.layout(*rt, 450, 800, 450, 800);
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    send(mouse(SDL_MOUSEMOTION, 120, 100, 0, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_TRUE(rec->presses.empty());
}

// Finger 7 owns the pointer until it lifts, so neither the motion nor the lift of finger 8 may
// move or end the press. On this window 0.5 is 450 - 225 = 225 across and 0.6 is 540 - 225 = 315.
TEST_F(EventRouterTest, TheFirstFingerIsTheFingerAndOthersAreIgnored) {
    router.layout(*rt, 900, 800, 900, 800);
    send(finger(SDL_FINGERDOWN, 0.5f, 0.5f, 7));
    send(finger(SDL_FINGERDOWN, 0.4f, 0.5f, 8));  // a second finger
    frame();
    send(finger(SDL_FINGERMOTION, 0.6f, 0.5f, 8));
    frame();
    send(finger(SDL_FINGERMOTION, 0.6f, 0.25f, 7));
    frame();
    send(finger(SDL_FINGERUP, 0.4f, 0.5f, 8));
    send(finger(SDL_FINGERUP, 0.6f, 0.25f, 7));
    frame();
    ASSERT_EQ(rec->presses.size(), 1u);
    EXPECT_EQ(rec->presses[0], Vec2({225, 400}));
    ASSERT_EQ(rec->releases.size(), 1u);
    EXPECT_EQ(rec->releases[0], Vec2({315, 200}));
    // A finger on the bars starts nothing.
    send(finger(SDL_FINGERDOWN, 0.05f, 0.5f, 9));
    frame();
    EXPECT_EQ(rec->presses.size(), 1u);
}

// The held state is read straight after each event with no frame stepped. A repeat leaves it held,
// and another key does not touch it.
TEST_F(EventRouterTest, EscapeAndTheBackKeyAreTheHeldEscapeKey) {
    for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(SDL_GetScancodeName(sc));
        send(key(SDL_KEYDOWN, sc));
        EXPECT_TRUE(rt->input().keyHeld("escape"));
        send(key(SDL_KEYDOWN, sc, 1));
        EXPECT_TRUE(rt->input().keyHeld("escape"));
        send(key(SDL_KEYUP, sc));
        EXPECT_FALSE(rt->input().keyHeld("escape"));
    }
    send(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    EXPECT_FALSE(rt->input().keyHeld("escape"));
}

// Holding the key sends repeats, and if these counted the window would flip back and forth. The
// key-up shows that the request does not linger from an earlier event.
TEST_F(EventRouterTest, F11TogglesFullscreenOncePerPress) {
    send(key(SDL_KEYDOWN, SDL_SCANCODE_F11));
    EXPECT_TRUE(last.toggleFullscreen);
    send(key(SDL_KEYDOWN, SDL_SCANCODE_F11, 1));
    EXPECT_FALSE(last.toggleFullscreen);
    send(key(SDL_KEYUP, SDL_SCANCODE_F11));
    EXPECT_FALSE(last.toggleFullscreen);
}

TEST_F(EventRouterTest, WindowEventsBecomeAppEvents) {
    send(window(SDL_WINDOWEVENT_FOCUS_LOST));
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    send(window(SDL_WINDOWEVENT_MINIMIZED));  // once is enough
    EXPECT_TRUE(router.minimized());
    send(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(router.minimized());
    send(window(SDL_WINDOWEVENT_RESTORED));  // a restore from maximized is no resume
    send(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    EXPECT_EQ(rec->app, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// What the window can no longer show is not painted; what comes back on screen is painted whole.
TEST_F(EventRouterTest, HiddenOrMinimisedIsNotPaintedAndWhatComesBackIsRepainted) {
    send(window(SDL_WINDOWEVENT_HIDDEN));
    EXPECT_TRUE(router.hidden());
    EXPECT_FALSE(router.minimized()) << "an unmapped window is not a paused game";
    send(window(SDL_WINDOWEVENT_SHOWN));
    EXPECT_FALSE(router.hidden());
    EXPECT_TRUE(last.repaint);
    // Minimising hides the window as well, while the hiding above did not count as minimising;
    // only the minimised state goes with the game's pause.
    send(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(router.hidden());
    EXPECT_FALSE(last.repaint);
    // Only the first of these finds the window hidden. The other two arrive with it already
    // showing and must still ask for a repaint.
    for (Uint8 back :
         {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        send(window(back));
        EXPECT_TRUE(last.repaint) << int(back);
    }
    EXPECT_FALSE(router.hidden());
}

TEST_F(EventRouterTest, CloseAndQuitAskTheWindowToClose) {
    send(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(last.close);
    SDL_Event q{};
    q.type = SDL_QUIT;
    send(q);
    EXPECT_TRUE(last.close);
    // Asks for a new layout, and shows that the close request of the event before is gone.
    send(window(SDL_WINDOWEVENT_SIZE_CHANGED));
    EXPECT_TRUE(last.relayout);
    EXPECT_FALSE(last.close);
}

// The player never let go: the press is taken back (no release, so nothing is thrown), and the
// button-up that may follow once the window is back is nobody's.
TEST_F(EventRouterTest, LosingFocusOrMinimisingMidPressCancelsIt) {
    router.layout(*rt, 450, 800, 450, 800);
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(what == SDL_WINDOWEVENT_FOCUS_LOST ? "focus lost" : "minimised");
        rec->presses.clear(), rec->releases.clear(), rec->cancels.clear();
        send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
        frame();
        // A key held at this moment has to be let go along with the pointer, or Escape would stay
        // held for good.
        send(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
        send(window(what));
        frame();
        EXPECT_EQ(rec->presses.size(), 1u);
        EXPECT_TRUE(rec->releases.empty());
        EXPECT_EQ(rec->cancels.size(), 1u);
        EXPECT_FALSE(router.pointerDown());
        EXPECT_FALSE(rt->input().keyHeld("escape")) << "its key-up will not come either";
        // The press was already cancelled, so this late button-up must not turn into a release.
        // Focus is never given back in the first row, yet the press of the second must still
        // count.
        send(mouse(SDL_MOUSEBUTTONUP, 100, 100));
        send(window(SDL_WINDOWEVENT_RESTORED));
        frame();
        EXPECT_TRUE(rec->releases.empty());
    }
}

TEST_F(EventRouterTest, ASliverOfAWindowKeepsTheLastViewAndTakesNoPresses) {
    router.layout(*rt, 450, 800, 450, 800);
    // An empty window leaves the router with an empty view, but the game keeps its last width of
    // 450, so it is never told of a view without size.
    router.layout(*rt, 0, 0, 0, 0);
    EXPECT_TRUE(router.view().empty());
    EXPECT_EQ(rt->input().screenWidth(), 450);
    send(mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    frame();
    EXPECT_TRUE(rec->presses.empty());
}

// The clock is given the counter's frequency, here 1000 ticks a second, so 16 ticks are 0.016 s.
// The first tick has nothing to measure from and gives a fixed step. When the counter falls from
// 9000 to 8000 the step is 0, and 8000 becomes the new starting point: 8020 then gives 0.02.
TEST(FrameClock, MeasuresClampsAndNeverGoesBack) {
    frontend::FrameClock clock(1000);
    EXPECT_FLOAT_EQ(clock.tick(5000), frontend::FrameClock::kFirstStep);
    EXPECT_FLOAT_EQ(clock.tick(5016), 0.016f);
    EXPECT_FLOAT_EQ(clock.tick(9000), frontend::FrameClock::kMaxStep);  // a stall
    EXPECT_FLOAT_EQ(clock.tick(8000), 0.0f);                            // the counter went back
    EXPECT_FLOAT_EQ(clock.tick(8020), 0.02f);
}

// The canvas keeps its 9 to 16 shape and is centred. At 1281 x 720 the height decides: the width
// is 720 * 9 / 16 = 405, and the left bar is (1281 - 405) / 2 = 438. A side of zero or less gives
// an empty view.
TEST(View, FitsTheCanvasInWholePixels) {
    struct Case {
        int w, h;
        frontend::View v;
    } cases[] = {{450, 800, {0, 0, 450, 800}},    {900, 800, {225, 0, 450, 800}},
                 {450, 900, {0, 50, 450, 800}},   {720, 1280, {0, 0, 720, 1280}},
                 {1281, 720, {438, 0, 405, 720}}, {0, 800, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        frontend::View v = frontend::View::fit(c.w, c.h);
        EXPECT_EQ(v.x, c.v.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.v.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.w, c.v.w) << c.w << "x" << c.h;
        EXPECT_EQ(v.h, c.v.h) << c.w << "x" << c.h;
    }
    EXPECT_TRUE(frontend::View::fit(-5, 10).empty());
}

// Painter and input must agree on where a canvas point lies, or touches would miss what is drawn.
// They differ only by the view's offset, as one counts from the window's corner and the other from
// the view's: canvas x 248 is touched at 380 and drawn at 605.
TEST(View, MapsCanvasUnitsAsTheInputDoes) {
    Input input;
    input.setView(450, 800);
    frontend::View v{225, 0, 450, 800};
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-360, 640, 0}, Vec3{248, -500, 0}}) {
        SCOPED_TRACE("canvas " + std::to_string(p.x) + ", " + std::to_string(p.y));
        Vec2 drawn = v.toPixels(p);
        Vec2 touched = input.toScreen(p);
        EXPECT_FLOAT_EQ(drawn.x - v.x, touched.x);
        EXPECT_FLOAT_EQ(drawn.y - v.y, touched.y);
    }
}

}  // namespace
