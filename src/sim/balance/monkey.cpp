/*
 * Runs a game under random input to see whether it breaks or locks up. Monkey repeats an action
 * followed by some idle frames; the session's frame callback asks the watch about each frame, and
 * the first fault text stops the loops and decides how the result ends. The random choices come
 * from one generator seeded from the game's seed, so the order of draws is part of what a seed
 * replays.
 */
#include "sim/balance/monkey.h"

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "sim/balance/session.h"
#include "sim/safe_point_watch.h"

namespace sim {

namespace {

// Actions of one monkey game: enough to pass through several screens and game overs.
constexpr int kActions = 160;

constexpr std::array<const char*, 15> kKeys = {"escape", "P",      "M",    "S",     "Space",
                                               "1",      "2",      "3",    "4",     "5",
                                               "Tab",    "Return", "Left", "Right", "Up"};
constexpr std::array<engine::AppEvent, 4> kEvents = {
    engine::AppEvent::Pause, engine::AppEvent::Resume, engine::AppEvent::FocusLost,
    engine::AppEvent::FocusGained};

class Monkey {
  public:
    Monkey(uint64_t game, uint64_t seed, const PlayOptions& o)
        : session_(seed, o), random_(seed ^ 0x6d6f6e6b6579ull) {
        r_.game = game;
        r_.seed = seed;
        r_.bot = botName(BotKind::Monkey);
        // The policies are only recorded; no action below consults them.
        r_.revive = reviveName(o.revive);
        r_.claim = claimName(o.claim);
        r_.smash = smashName(o.smash);
    }

    GameResult play() {
        if (!session_.error().empty()) {
            r_.end = "stuck";
            r_.detail = "the game did not start: " + session_.error();
            return r_;
        }
        SafePointWatch watch(session_.rt());
        // The callback borrows watch, so frames must run only while play is active. It keeps the
        // first fault: later frames of the same action no longer ask the watch.
        session_.afterFrame = [this, &watch] {
            if (!fault_.empty()) return;
            fault_ = watch.afterFrame();
        };
        r_.diamondsStart = AS_Yonetim::elmasrak;
        // A quit request also ends the loop and, without a fault, counts as capped.
        for (int i = 0; i < kActions && fault_.empty() && !session_.rt().quitRequested(); ++i) {
            act();
            // One time in four a long wait gives chains time to play; otherwise at most 12 frames
            // pass, so the next action can land in the middle of one.
            const int wait = pick(0, 3) == 0 ? pick(20, 90) : pick(0, 12);
            for (int f = 0; f < wait && fault_.empty(); ++f) session_.frame();
        }
        r_.score = AS_Yonetim::puanrak;
        r_.highest = AS_Yonetim::uebsayi;
        r_.diamondsEnd = AS_Yonetim::elmasrak;
        r_.seconds = session_.rt().time().time();
        r_.frames = session_.rt().time().frameCount();
        if (fault_.empty()) {
            r_.end = "capped";
        } else {
            r_.end = fault_.rfind("stuck", 0) == 0 ? "stuck" : "broken";
            r_.detail = fault_ + "; " + session_.describe();
        }
        return r_;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void act() {
        ++r_.actions;
        engine::Runtime& rt = session_.rt();
        // Both ends of pick are included: of ten values three tap a control, two press the board,
        // three use a key and two send an app event. With no control to tap, the first three press
        // the board instead.
        switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
                if (tapControl()) return;
                [[fallthrough]];
            case 3:
            case 4: {
                // A throw, or a press anywhere on the board (a block in smash mode).
                ++r_.throws;
                const float w = rt.options().viewWidth, h = rt.options().viewHeight;
                // Braces evaluate left to right, so x is drawn before y. A draw of 50 presses half
                // way across.
                const engine::Vec2 at{w * static_cast<float>(pick(5, 95)) / 100.0f,
                                      h * static_cast<float>(pick(20, 80)) / 100.0f};
                rt.input().press(at);
                // The press is held for 0 to 14 frames; the frame after the release runs before
                // the next action begins.
                for (int f = pick(0, 14); f > 0; --f) session_.frame();
                rt.input().release();
                session_.frame();
                return;
            }
            case 5:
            case 6:
            case 7: {
                const char* key = kKeys[static_cast<size_t>(pick(0, kKeys.size() - 1))];
                rt.input().setKey(key, true);
                session_.frame();
                rt.input().setKey(key, false);
                session_.frame();
                return;
            }
            default:
                ++r_.appEvents;
                rt.postAppEvent(kEvents[static_cast<size_t>(pick(0, kEvents.size() - 1))]);
                session_.frame();
                return;
        }
    }

    // Any control a finger could press now, at its centre.
    bool tapControl() {
        engine::Runtime& rt = session_.rt();
        const std::vector<engine::Object*> controls = rt.input().focusable(*rt.root());
        if (controls.empty()) return false;
        engine::Object* o =
            controls[static_cast<size_t>(pick(0, static_cast<int>(controls.size()) - 1))];
        // The object is used only before a frame runs, since a frame may change the controls.
        rt.input().press(rt.input().toScreen(o->worldPosition()));
        session_.frame();
        rt.input().release();
        session_.frame();
        return true;
    }

    Session session_;
    std::mt19937_64 random_;
    GameResult r_;
    std::string fault_;
};

}  // namespace

GameResult playMonkey(uint64_t game, uint64_t seed, const PlayOptions& options) {
    Monkey m(game, seed, options);
    return m.play();
}

}  // namespace sim
