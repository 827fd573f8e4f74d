/*
 * Runs one game in an engine runtime of its own and gives a bot the means to touch it and to see
 * what it waits for. The constructor sets up and starts the runtime; after that, game time moves
 * only through frame(), which the presses and settle() call. Touches go in as screen positions,
 * while panel and board state is read straight from the static members of OyunYonet and
 * KoordKontrol.
 */
#include "sim/balance/session.h"

#include <iterator>

#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/game.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/rewards/simulated_ads.h"
#include "sim/balance/screen_names.h"

namespace sim {

namespace {

// The panels a player must answer before play goes on, as the game screen's manager holds them.
struct PanelRef {
    const char* name;
    engine::ObjectRef OyunYonet::*ref;
};
// The position in this table is the panel's bit in shownPanels() and its index for panelName(), so
// reordering the rows changes both.
constexpr PanelRef kPanels[] = {
    {"panelNewBlock", &OyunYonet::panelNewBlock},
    {"panelBlockAdded", &OyunYonet::panelBlockAdded},
    {"panelBlockEliminated", &OyunYonet::panelBlockEliminated},
    {"panelBlockAdEl", &OyunYonet::panelBlockAdEl},
    {"panelTapToContinue", &OyunYonet::panelTapToContinue},
    {"panelGameOver", &OyunYonet::panelGameOver},
    {"panelGoverAgainSure", &OyunYonet::panelGoverAgainSure},
    {"panelNoDiamond", &OyunYonet::panelNoDiamond},
    {"panelPause", &OyunYonet::panelPause},
    {"panelPaAgainSure", &OyunYonet::panelPaAgainSure},
};

}  // namespace

// On a folder error rt_ stays null, so error_ has to be checked before any method that uses the
// runtime. Ads, game and observer are set up before start(), so they are in place when the scene
// begins.
Session::Session(uint64_t seed, const PlayOptions& options, engine::RuntimeObserver* observer)
    : options_(options), folder_(kFolderPurpose) {
    if (!folder_.error().empty()) {
        error_ = folder_.error();
        return;
    }
    engine::Runtime::Options o;
    o.data = engine::DataFolder(folder_.path());
    o.memoryStore = true;
    o.seed = seed;
    rt_ = std::make_unique<engine::Runtime>(o);
    // Every ad the bots ask for is watched to its reward, on game time like the rest.
    rewards::useSimulatedAds(*rt_, engine::AdOutcome::Reward);
    game::registerGame(*rt_);
    if (observer) rt_->setObserver(observer);
    rt_->start(names::kGameScreen, error_);
}

// The hook runs last, when the frame is complete and its sounds and log lines are drained.
void Session::frame() {
    rt_->frame(options_.dt);
    // Nobody listens to the sounds and log lines of a simulated game; they would only pile up.
    rt_->audio().drainPlayed();
    rt_->log().drain();
    if (afterFrame) afterFrame();
}

// The frame between press and release lets the game see the touch held down; the second lets it
// see the touch end.
void Session::press(engine::Vec2 screen) {
    rt_->input().press(screen);
    frame();
    rt_->input().release();
    frame();
}

// Returns false for a missing or hidden object, and then no frame passes.
bool Session::tap(const std::string& name) {
    engine::Object* o = rt_->find(name);
    if (!o || !o->activeInHierarchy()) return false;
    press(rt_->input().toScreen(o->worldPosition()));
    return true;
}

// Without a play area a frame still runs, so game time goes on for a caller that keeps trying.
void Session::throwInto(int column) {
    OyunYonet* oy = OyunYonet::instance;
    engine::Object* area = oy ? oy->oyunalani.get() : nullptr;
    if (!area) {
        frame();
        return;
    }
    // The middle of the play area, over the column: the column bands are what count.
    engine::Vec3 at = area->worldPosition();
    at.x += board::columnX(column);
    press(rt_->input().toScreen(at));
}

// Finds the block with the smallest y in the column. The x positions are compared exactly, so a
// block that is off its column's centre is passed over.
bool Session::pressLowestBlock(int column) {
    engine::Object* lowest = nullptr;
    for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList)
        if (engine::Object* b = r.get(); b && b->localPosition.x == board::columnX(column))
            if (!lowest || b->localPosition.y < lowest->localPosition.y) lowest = b;
    if (!lowest) return false;
    press(rt_->input().toScreen(lowest->worldPosition()));
    return true;
}

static_assert(std::size(kPanels) == Session::kPanelCount);

const char* Session::panelName(int i) {
    return i >= 0 && i < kPanelCount ? kPanels[i].name : "";
}

// Bit i stands for kPanels[i]: with the first and the sixth panel shown, the mask is 1 + 32 = 33.
unsigned Session::shownPanels() {
    OyunYonet* oy = OyunYonet::instance;
    if (!oy) return 0;
    unsigned mask = 0;
    for (int i = 0; i < kPanelCount; ++i)
        if (OyunYonet::shown(oy->*kPanels[i].ref)) mask |= 1u << i;
    return mask;
}

bool Session::panelShown(const std::string& name) {
    for (int i = 0; i < kPanelCount; ++i)
        if (name == kPanels[i].name) return (shownPanels() >> i) & 1u;
    return false;
}

// Needs a block in hand and the touch on, with no turn running and nothing else holding the board.
bool Session::readyToThrow() const {
    KoordKontrol* k = KoordKontrol::instance;
    return k && KoordKontrol::blokumuz && k->boardTouch() && !k->boardOwned() &&
           !k->turnRunning() && !k->basilibool;
}

bool Session::waiting() const {
    if (!KoordKontrol::instance) return false;
    return readyToThrow() || KoordKontrol::patlatilabilirbool || shownPanels() != 0;
}

// Runs at most `limit` frames and looks before each and once after the last; a limit of 0 only
// looks.
bool Session::settle(int limit) {
    for (int i = 0; i < limit; ++i) {
        if (waiting()) return true;
        frame();
    }
    return waiting();
}

std::string Session::describe() const {
    std::string shown;
    const unsigned mask = shownPanels();
    for (int i = 0; i < kPanelCount; ++i)
        if ((mask >> i) & 1u) shown += std::string(shown.empty() ? "" : " ") + kPanels[i].name;
    KoordKontrol* k = KoordKontrol::instance;
    std::string s = "scene " + rt_->sceneName() + "; panels: " + (shown.empty() ? "none" : shown);
    if (k) {
        s += std::string("; touch ") + (k->boardTouch() ? "on" : "off");
        if (k->turnRunning()) s += "; a turn running";
        if (KoordKontrol::patlatilabilirbool) s += "; smash mode";
        if (KoordKontrol::gameoverbool) s += "; game over";
    }
    return s;
}

}  // namespace sim
