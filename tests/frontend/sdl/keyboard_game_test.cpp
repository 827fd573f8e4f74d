// A game played from the keyboard through the window's event router, as a player at a desk does:
// aiming, moving and throwing into every column, the aim taken back when the window loses focus,
// no key throwing while a panel is open, the help overlay, the switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/sdl/event_router.h"
#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "support/game_fixture.h"

namespace {

using frontend::EventRouter;

class KeyboardGameTest : public test_support::GameFixture {
  protected:
    void SetUp() override {
        options.runtime.memoryStore = true;
        startProcess("Oyun_Ekrani");
        router.layout(*rt, 450, 800, 450, 800);
        frames(2);
    }
    // 2, 4, 8, 16, 32 in turn: the throws below never meet an equal neighbour.
    void beforeStart() override {
        for (int i = 0; i < 40; ++i) rt->random().queue(i % 5);
    }
    void send(const SDL_Event& e) { router.handle(e, *rt); }
    // A key pressed and let go, as the window hears it (a synthetic event: no keycode).
    void key(SDL_Scancode sc, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        send(e);
        e.type = SDL_KEYUP;
        send(e);
    }
    void window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        send(e);
    }
    KoordKontrol& board() { return *KoordKontrol::instance; }
    std::vector<std::string> cells() {
        std::vector<std::string> out;
        for (const auto& r : OyunYonet::oyundaBloklarList)
            if (r)
                out.push_back(r->tag + "@" + std::to_string(static_cast<int>(r->localPosition.x)) +
                              "," + std::to_string(static_cast<int>(r->localPosition.y)));
        return out;
    }
    // Frames until the throw is flying (at most `limit`); how many it took.
    int framesUntilFlight(int limit = 60) {
        previewShown = false;
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (board().firlatbool) return i;
            if (board().basilibool && board().yeniBlok && board().yeniBlok->activeInHierarchy())
                previewShown = true;
        }
        return -1;
    }
    bool previewShown = false;  // the aimed block showed while the aim was held
    static std::string at(const char* tag, int column, float y) {
        return std::string(tag) + "@" + std::to_string(static_cast<int>(board::columnX(column))) +
               "," + std::to_string(static_cast<int>(y));
    }

    EventRouter router;
};

TEST_F(KeyboardGameTest, NumberKeysAimAtEachColumnAndSpaceThrowsOnceTheAimHasShown) {
    const SDL_Scancode digits[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4,
                                   SDL_SCANCODE_5};
    std::vector<std::string> expected;
    for (int c = 0; c < board::kColumns; ++c) {
        SCOPED_TRACE(c);
        const std::string tag = board().blokumuz->tag;
        // The aim and the throw asked for together: the throw waits until the aim has been held
        // as long as a deliberate drag, so the aimed block and the highlight show first.
        key(digits[c]);
        key(SDL_SCANCODE_SPACE);
        int n = framesUntilFlight();
        // The keys reach the game with the first frame, the aim's press with the second; ten
        // frames on (past 0.16 s) the release is sent, and the thirteenth frame delivers it.
        EXPECT_EQ(n, 13);
        EXPECT_TRUE(previewShown);
        ASSERT_TRUE(board().yeniBlok);
        EXPECT_EQ(board().yeniBlok->localPosition.x, board::columnX(c));
        frames(40);
        expected.push_back(at(tag.c_str(), c, board::kTopRowY));
        EXPECT_EQ(cells(), expected);
        EXPECT_TRUE(board().boardTouch());
    }
}

TEST_F(KeyboardGameTest, ArrowsAndLettersMoveTheAimFromTheMiddleColumn) {
    struct Case {
        const char* name;
        std::vector<SDL_Scancode> keys;
        int column;
    } cases[] = {
        {"the first arrow aims at the middle", {SDL_SCANCODE_LEFT}, 2},
        {"then each moves one column",
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT},
         4},
        {"A and D as well, stopping at the edge",
         {SDL_SCANCODE_A, SDL_SCANCODE_A, SDL_SCANCODE_A, SDL_SCANCODE_A},
         0},
        {"a digit then an arrow", {SDL_SCANCODE_4, SDL_SCANCODE_D}, 4},
        {"the up arrow alone throws into the middle", {}, 2},
    };
    float below[board::kColumns];
    for (float& y : below) y = board::kTopRowY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frames(2);
        for (SDL_Scancode sc : c.keys) {
            key(sc);
            frames(2);
        }
        key(SDL_SCANCODE_UP);
        ASSERT_GT(framesUntilFlight(), 0);
        EXPECT_EQ(board().yeniBlok->localPosition.x, board::columnX(c.column));
        frames(40);
        EXPECT_EQ(board().yeniBlok->localPosition.y, below[c.column]);
        below[c.column] -= board::kCell;
    }
}

TEST_F(KeyboardGameTest, LosingFocusOrMinimisingWhileAimingParksTheBlockAndThrowsNothing) {
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(what == SDL_WINDOWEVENT_FOCUS_LOST ? "focus lost" : "minimised");
        const std::vector<std::string> before = cells();
        const std::string current = board().blokumuz->tag;
        key(SDL_SCANCODE_2);
        frames(6);
        ASSERT_TRUE(board().basilibool) << "aiming";
        key(SDL_SCANCODE_RETURN);  // asked for, but the aim is not yet held long enough
        window(what);
        frames(20);
        EXPECT_EQ(cells(), before) << "nothing thrown";
        EXPECT_FALSE(board().basilibool);
        EXPECT_FALSE(rt->input().pointerDown());
        EXPECT_EQ(board().blokumuz->tag, current) << "the current block waits";
        EXPECT_EQ(board().yeniBlok->parent(), OyunYonet::disardaParent.get()) << "parked";
        EXPECT_TRUE(board().boardTouch()) << "and the board takes the next aim";
        window(SDL_WINDOWEVENT_RESTORED);
        window(SDL_WINDOWEVENT_FOCUS_GAINED);
        frames(2);
    }
    key(SDL_SCANCODE_SPACE);
    ASSERT_GT(framesUntilFlight(), 0);
    frames(40);
    EXPECT_EQ(cells().size(), 1u);
}

TEST_F(KeyboardGameTest, NoKeyThrowsWhileAPanelIsOpenAndTabAndReturnReachItsButtons) {
    key(SDL_SCANCODE_P);
    frames(2);
    ASSERT_TRUE(shown("panelPause")) << "P is the pause button";
    for (SDL_Scancode sc : {SDL_SCANCODE_SPACE, SDL_SCANCODE_3, SDL_SCANCODE_LEFT, SDL_SCANCODE_UP,
                            SDL_SCANCODE_RETURN}) {
        key(sc);
        frames(15);
    }
    EXPECT_TRUE(cells().empty());
    EXPECT_FALSE(rt->input().pointerDown());

    // Tab starts on the panel's main action and goes round its buttons only, in reading order;
    // Return clicks the focused one.
    std::vector<std::string> order;
    for (int i = 0; i < 7; ++i) {
        key(SDL_SCANCODE_TAB);
        frames(1);
        order.push_back(rt->input().focused() ? rt->input().focused()->name() : "none");
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"pauseResumeB", "pauseAgainB", "pauseHomeB", "musicOnOffB",
                                        "soundOnOffB", "pauseHelpB", "pauseResumeB"}));
    EXPECT_TRUE(rt->input().focused()->button()->focused) << "the painter's ring";
    key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    frames(1);
    EXPECT_EQ(rt->input().focused()->name(), "pauseHelpB") << "Shift+Tab goes back";
    key(SDL_SCANCODE_TAB);
    key(SDL_SCANCODE_RETURN);
    frames(2);
    EXPECT_FALSE(shown("panelPause")) << "Resume, pressed from the keyboard";
    EXPECT_EQ(rt->input().focused(), nullptr) << "the focus went with its panel";

    // The back key in the middle of an aim: the panel opens, the aim comes to nothing, and
    // the mouse can reach the panel's buttons.
    key(SDL_SCANCODE_5);
    frames(4);
    ASSERT_TRUE(board().basilibool);
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    send(esc);
    frames(3);
    esc.type = SDL_KEYUP;
    send(esc);
    key(SDL_SCANCODE_SPACE);
    frames(20);
    EXPECT_TRUE(shown("panelPause"));
    EXPECT_TRUE(cells().empty());
    EXPECT_FALSE(board().basilibool);
    EXPECT_FALSE(rt->input().pointerDown());
}

TEST_F(KeyboardGameTest, OnThePausePanelPResumesAndTheFocusStartsOnResumeEvenAfterTheHelp) {
    key(SDL_SCANCODE_P);
    frames(2);
    ASSERT_TRUE(shown("panelPause"));
    key(SDL_SCANCODE_P);
    frames(2);
    EXPECT_FALSE(shown("panelPause")) << "P resumes as Resume does";
    EXPECT_TRUE(rt->input().focused() == nullptr);

    // The pause panel's help, opened and closed: the focus starts over on Resume.
    key(SDL_SCANCODE_P);
    frames(2);
    ASSERT_TRUE(shown("panelPause"));
    key(SDL_SCANCODE_F1);
    frames(1);
    ASSERT_TRUE(shown("helpOverlay"));
    key(SDL_SCANCODE_F1);
    frames(1);
    ASSERT_FALSE(shown("helpOverlay"));
    key(SDL_SCANCODE_TAB);
    frames(1);
    ASSERT_NE(rt->input().focused(), nullptr);
    EXPECT_EQ(rt->input().focused()->name(), "pauseResumeB");
    key(SDL_SCANCODE_RETURN);
    frames(2);
    EXPECT_FALSE(shown("panelPause")) << "Tab and Return resume";

    // The back key keeps its rule: over the open pause panel it changes nothing.
    key(SDL_SCANCODE_P);
    frames(2);
    key(SDL_SCANCODE_ESCAPE);
    frames(3);
    EXPECT_TRUE(shown("panelPause"));
}

TEST_F(KeyboardGameTest, TheHelpOverlayTakesTheKeysAndEscapeClosesItAlone) {
    key(SDL_SCANCODE_F1);
    frames(1);
    ASSERT_TRUE(shown("helpOverlay"));
    key(SDL_SCANCODE_3);
    key(SDL_SCANCODE_SPACE);  // closes the help, throws nothing
    frames(20);
    EXPECT_FALSE(shown("helpOverlay"));
    EXPECT_TRUE(cells().empty());

    key(SDL_SCANCODE_SLASH, KMOD_LSHIFT);  // "?"
    frames(1);
    ASSERT_TRUE(shown("helpOverlay"));
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    send(esc);
    frames(5);  // held: the game would open the pause panel every one of these frames
    esc.type = SDL_KEYUP;
    send(esc);
    frames(1);
    EXPECT_FALSE(shown("helpOverlay"));
    EXPECT_FALSE(shown("panelPause")) << "that Escape was the help's";
}

TEST_F(KeyboardGameTest, MAndSToggleTheSwitchesAsTheirButtonsDo) {
    ASSERT_EQ(AS_Yonetim::musicOnOff, 1);
    key(SDL_SCANCODE_M);
    key(SDL_SCANCODE_S);
    frames(1);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_EQ(AS_Yonetim::soundOnOff, 0);
    EXPECT_EQ(rt->prefs().getInt("musiconoff"), 0);
    EXPECT_EQ(rt->find("musicOnOffBIcon")->image()->icon, "musicOff") << "its picture too";
    // Each says so on the screen, the last one showing.
    EXPECT_TRUE(shown("kisaMesaj"));
    EXPECT_EQ(rt->find("kisaMesajText")->text()->text, "Sound off");
    key(SDL_SCANCODE_M);
    frames(1);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_EQ(rt->find("kisaMesajText")->text()->text, "Music on");
}

}  // namespace
