// The seams of a game: a pause, a quit or a killed process at the frame where a turn, a revive, a
// game over or a restart is half done. Each case stops the process there and starts it again on
// the same data folder, as a player who opens the app again would.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "game/gamescreen/panel_fixture.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"
#include "support/restarts.h"

namespace panel_test {
namespace {

class SafePoint : public PanelFixture {
  protected:
    SafePoint() { memoryStore = false; }

    // A process killed right after `steps`: a child of this one runs them and is sent SIGKILL,
    // so nothing of the game's own shutdown runs. This process drops its copy of the game,
    // which has nothing left to write once its last frame has ended.
    void killAfter(const std::function<void()>& steps) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (steps) steps();
            ::kill(getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        rt.reset();
    }
    void kill() { killAfter(nullptr); }
    void appEvent(engine::AppEvent e) {
        rt->postAppEvent(e);
        frames(1);
    }
    // The app opened again and Play pressed: the main screen, then the game screen it loads.
    void relaunch() {
        startProcess("Ana_Ekran");
        frames(1);
        tap("playB");
        frames(2);
        ASSERT_NE(OyunYonet::instance, nullptr);
    }
    int stored(const IntKey& k) { return keys::read(store(), k); }
    float stored(const FloatKey& k) { return keys::read(store(), k); }
    int countSounds(const std::string& clip) { return soundCount(clip); }

    // Blocks on the board in the three lowest rows, the rows a revive clears.
    int lowRowBlocks() {
        int n = 0;
        for (const board_test::BlockView& v : boardView()) n += v.y < -123;
        return n;
    }
    // Two blocks of one value side by side or one above the other: the merge rules join them.
    bool equalNeighbours() {
        const auto v = boardView();
        for (size_t i = 0; i < v.size(); ++i)
            for (size_t j = i + 1; j < v.size(); ++j) {
                if (v[i].tag != v[j].tag) continue;
                const float dx = v[i].x - v[j].x, dy = v[i].y - v[j].y;
                if ((dx == 0 && (dy == 124 || dy == -124)) ||
                    (dy == 0 && (dx == 124 || dx == -124)))
                    return true;
            }
        return false;
    }
    // The lower three rows full: a revive has something to clear.
    void startFullGameOver() {
        // Neighbouring columns differ, so nothing on the board merges.
        for (int c : {0, 4}) column(c, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"});
        for (int c : {1, 3})
            column(c, {"obl_16", "obl_32", "obl_16", "obl_32", "obl_16", "obl_32"});
        startGameOver();
    }
    void revive() {
        tap("revElmasB");
        ASSERT_TRUE(board().blyansonbaslatbool);
    }
};

// A pause opened in the frames between the release and the game over: the game-over panel takes
// the screen, recorded as the one to come back, and the revive's no-diamonds panel returns to it.
TEST_F(SafePoint, APauseDuringTheLosingThrowGivesWayToTheGameOverPanel) {
    column(2, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"});
    begin({0, 0, 0, 0});
    AS_Yonetim::elmasrak = 40;
    aimAndRelease(2);
    tap("pauseB");
    runUntilStill();
    frames(2);
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelGameOver"});
    EXPECT_EQ(recorded(), "panelGameOver");
    ASSERT_TRUE(OyunYonet::sonAcikPanelAcik);
    tap("revElmasB");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelNoDiamond"});
    tap("noDiaCloseB");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelGameOver"});
    EXPECT_TRUE(locked());
}

// How a process ends: the app events it gets first, if any, then a kill.
struct Ending {
    const char* name;
    std::vector<engine::AppEvent> events;
};
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}
const Ending kEndings[] = {
    {"kill", {}},
    {"quit", {engine::AppEvent::Quit}},
    {"pause_then_kill", {engine::AppEvent::Pause}},
    {"focus_lost_then_kill", {engine::AppEvent::FocusLost}},
};
std::string endingName(const ::testing::TestParamInfo<Ending>& info) {
    return info.param.name;
}

class SafePointEnding : public SafePoint, public ::testing::WithParamInterface<Ending> {
  protected:
    void end() {
        for (engine::AppEvent e : GetParam().events) appEvent(e);
        kill();
    }
};

// A paid revive survives every way out of the process during the blink.
TEST_P(SafePointEnding, AReviveStoppedDuringTheBlinkStaysPaid) {
    AS_Yonetim::elmasrak = 500;
    startFullGameOver();
    ASSERT_GT(lowRowBlocks(), 0);
    revive();
    frames(5);
    end();
    relaunch();
    ASSERT_FALSE(HasFatalFailure());
    frames(30);
    EXPECT_FALSE(KoordKontrol::gameoverbool);
    EXPECT_EQ(lowRowBlocks(), 0);
    EXPECT_EQ(AS_Yonetim::goversayi, 1);
    EXPECT_EQ(AS_Yonetim::elmasrak, 400);
    EXPECT_TRUE(board().boardTouch());
}

INSTANTIATE_TEST_SUITE_P(Endings, SafePointEnding, ::testing::ValuesIn(kEndings), endingName);

// Killed with the game over on screen (or under the revive's no-diamonds panel, across a pause
// and a resume): the relaunch comes back to the same game over, not to a second one.
class SafePointGameOver : public SafePoint, public ::testing::WithParamInterface<bool> {};

TEST_P(SafePointGameOver, AKillDuringTheGameOverBringsBackTheSameGameOver) {
    AS_Yonetim::elmasrak = 40;
    startGameOver();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(countSounds("gameOverSound"), 1);
    if (GetParam()) {
        tap("revElmasB");
        ASSERT_TRUE(OyunYonet::shown(screen().panelNoDiamond));
        appEvent(engine::AppEvent::Pause);
        appEvent(engine::AppEvent::Resume);
    }
    kill();
    relaunch();
    ASSERT_FALSE(HasFatalFailure());
    frames(10);
    EXPECT_EQ(AS_Yonetim::goversayi, 1);
    EXPECT_EQ(stored(keys::goversayi), 1);
    EXPECT_EQ(PanelGameOver::revElmasSayi, 100);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelGameOver"});
    EXPECT_EQ(countSounds("gameOverSound"), 0);
    EXPECT_FALSE(board().boardTouch());
    // The revive offered is the first one's, and it works.
    AS_Yonetim::elmasrak = 100;
    tap("revElmasB");
    frames(90);
    EXPECT_TRUE(board().boardTouch());
    EXPECT_EQ(AS_Yonetim::elmasrak, 0);
}

INSTANTIATE_TEST_SUITE_P(Where, SafePointGameOver, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "under_the_no_diamonds_panel" : "on_its_panel";
                         });

// Home opened mid-chain: the chain's remaining merges run after the restore, with their score.
TEST_F(SafePoint, LeavingInTheMiddleOfAChainFinishesItAfterTheRestore) {
    // A 64 thrown under the 64 in column 2 makes a 128 under the 128 above it: a chain of two.
    column(2, {"obl_256", "obl_128", "obl_64"});
    begin({0, 0, 0, 0});
    setCurrent("obl_64");
    aimAndRelease(2);
    int guard = 0;
    while (!board().animyapbool && guard++ < 60) frames(1);
    frames(3);  // inside the first merge
    ASSERT_TRUE(board().animyapbool);
    tap("pauseB");
    tap("pauseHomeB");
    frames(2);
    const float scoreAtHome = AS_Yonetim::puanrak;
    tap("playB");
    frames(2);
    ASSERT_NE(KoordKontrol::instance, nullptr);
    runUntilStill();
    frames(60);
    EXPECT_FALSE(equalNeighbours());
    EXPECT_EQ(cells(), std::vector<std::string>{"obl_512@2,0"});
    EXPECT_GT(AS_Yonetim::puanrak, scoreAtHome);
    EXPECT_TRUE(board().boardTouch());
}

// The same from a saved board as a stopped chain leaves it, with a new highest block the chain
// made and nobody judged: its milestone opens after the restore.
TEST_F(SafePoint, ARestoredBoardWithAnUnjudgedHighestBlockOpensItsMilestone) {
    store().setInt(keys::kayitlioyun.name, 1);
    store().setFloat(keys::kuebsayi.name, 512);
    store().setInt(keys::ilkoyun.name, 1);
    VeriKumesi::kBlokTagList = {"obl_1024", "obl_4", "obl_4"};
    VeriKumesi::kBlokXList = {0, 124, 124};
    VeriKumesi::kBlokYList = {372, 372, 248};
    ASSERT_TRUE(SaveSystem::SavePlayer(rt->data(), rt->log()));
    rt->prefs().commit();
    kill();
    relaunch();
    ASSERT_FALSE(HasFatalFailure());
    frames(60);
    EXPECT_FALSE(equalNeighbours());
    EXPECT_TRUE(OyunYonet::shown(screen().panelNewBlock));
    EXPECT_EQ(AS_Yonetim::uebsayi, 1024);
}

// Escape during the blink: the pause panel keeps the screen when the blink ends.
TEST_F(SafePoint, TheBlinkEndsWithoutGivingTheBoardBackUnderThePausePanel) {
    AS_Yonetim::elmasrak = 500;
    startFullGameOver();
    revive();
    frames(3);
    rt->input().setKey("escape", true);
    frames(1);
    rt->input().setKey("escape", false);
    ASSERT_TRUE(OyunYonet::shown(screen().panelPause));
    frames(90);
    ASSERT_FALSE(board().blyansonbaslatbool);
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(locked());
    tap("pauseResumeB");
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(unlocked());
}

// A kill inside the restart's Yes leaves the new game whole: never the empty board with the old
// game's numbers.
TEST_F(SafePoint, ARestartStoppedHalfwayLeavesOneGameOrTheOther) {
    AS_Yonetim::rekorrak = 0;
    column(2, {"obl_4", "obl_8"});
    startPlay();
    AS_Yonetim::puanrak = 28;
    board().VBlokYerKaydet();
    frames(1);
    tap("pauseB");
    tap("pauseAgainB");
    // Killed inside the Yes, before the frame it runs in has ended.
    killAfter([this] { handlers().VButPaAgainYES(); });
    const game_process::SavedPair pair = game_process::reopen(dir);
    EXPECT_TRUE(pair.digestMatches);
    EXPECT_TRUE(pair.tags.empty());
    EXPECT_EQ(pair.kayitlioyun, 0);
    EXPECT_EQ(pair.kpuanrak, 0);
}

// A paid smash is saved with the block gone and its column closed up.
TEST_F(SafePoint, ASmashStoppedWhileTheBlockShrinksStaysPaid) {
    column(1, {"obl_4", "obl_8", "obl_16"});
    startPlay();
    AS_Yonetim::elmasrak = 500;
    tap("patlatB");
    ASSERT_TRUE(KoordKontrol::patlatilabilirbool);
    engine::Object* middle = nullptr;
    for (const auto& r : OyunYonet::oyundaBloklarList)
        if (r->tag == "obl_8") middle = r.get();
    ASSERT_NE(middle, nullptr);
    board().VPatlatBlock(middle->ref());
    frames(2);
    ASSERT_TRUE(KoordKontrol::patlatbasla);
    kill();
    relaunch();
    ASSERT_FALSE(HasFatalFailure());
    frames(5);
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_4@1,0", "obl_16@1,1"}));
    EXPECT_EQ(AS_Yonetim::elmasrak, 350);
}

}  // namespace
}  // namespace panel_test
