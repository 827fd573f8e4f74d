// The game screen manager: what its creation sets up, the restore of a saved board, the app's
// lifecycle events, the back key and the two reward fly-ins.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs.h"
#include "game/board/board_fixture.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"

namespace {

using board_test::BoardFixture;
using board_test::columnX;
using board_test::rowY;

// Works on a running game screen. Tests prepare the store, the board file and the statics, then
// call reloadScreen, post app events or step frames, and read the outcome back from the same three
// places. Statics outlive a reload, so a test that cares where a value came from first sets the
// static to something else or resets it.
class ScreenTest : public BoardFixture {
  protected:
    engine::KeyValueStore& store() { return rt->prefs(); }
    // A saved game in the store and the board file, as a save leaves them.
    void saveGame(const std::vector<std::string>& tags, const std::vector<float>& xs,
                  const std::vector<float>& ys) {
        frames(1);  // the screen's first draw, which rewrites the spawn-range keys, comes first
        // Marks the store as holding a saved game; with 0 here a reload starts a new one, as the
        // preview test below does.
        store().setInt(keys::kayitlioyun.name, 1);
        store().setFloat(keys::kpuanrak.name, 1234);
        store().setFloat(keys::kuebsayi.name, 2048);
        store().setFloat(keys::elmasrak.name, 77);
        // Kept below the saved score of 1234, so that a restore has a best to overtake.
        store().setFloat(keys::rekorrak.name, 500);
        store().setInt(keys::goversayi.name, 2);
        store().setInt(keys::shownextblock.name, 1);
        store().setInt(keys::bloksayibas.name, 0);
        store().setInt(keys::bloksayison.name, 7);
        // SavePlayer takes the board from these three parallel lists: entry i of each describes
        // one block, its tag and its local x and y. They must be filled before the call.
        VeriKumesi::kBlokTagList = tags;
        VeriKumesi::kBlokXList = xs;
        VeriKumesi::kBlokYList = ys;
        ASSERT_TRUE(SaveSystem::SavePlayer(rt->data(), rt->log()));
        // The lists must come back from the file, not from memory.
        VeriKumesi::resetStatics();
    }
};

// The pool is 40 blocks. On an empty board all of them are outside, in the same order as
// kopBloklarList, which the restore tests rely on when they name blocks by index.
TEST_F(ScreenTest, CreationSetsUpThePoolTheLadderAndSavesTheEmptyBoard) {
    EXPECT_EQ(OyunYonet::instance, &screen());
    EXPECT_EQ(KoordKontrol::instance, &board());
    EXPECT_EQ(OyunYonet::disardaBloklarList.size(), 40u);
    EXPECT_EQ(OyunYonet::disardaBloklarList, screen().kopBloklarList);
    EXPECT_TRUE(OyunYonet::oyundaBloklarList.empty());
    EXPECT_EQ(OyunYonet::disardaParent, rt->find("disarda"));
    EXPECT_EQ(OyunYonet::disardaPos, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(OyunYonet::disardaScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(OyunYonet::blokTagList.size(), 40u);
    EXPECT_EQ(OyunYonet::claimrak, 10.0f);
    EXPECT_EQ(store().getString(keys::ekran.name), "Oyun_Ekrani");
    EXPECT_EQ(store().getInt(keys::ilkoyun.name), 1);
    // The game counts as saved from the moment the screen is created, before anything is thrown.
    EXPECT_EQ(store().getInt(keys::kayitlioyun.name), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "player.bin"));
    EXPECT_TRUE(board().boardTouch());
    EXPECT_EQ(screen().sutunlarI.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(screen().sutunlarI[i]->localPosition.x, columnX(i));
}

// The preview is switched on in both the store and the static, so the 0 read afterwards can only
// come from the start of a new game.
TEST_F(ScreenTest, ANewGameStartsWithoutThePreviewWhateverTheStoreSays) {
    store().setInt(keys::shownextblock.name, 1);
    store().setInt(keys::kayitlioyun.name, 0);
    store().setInt(keys::ilkoyun.name, 5);
    AS_Yonetim::shownextblock = 1;
    reloadScreen();
    EXPECT_EQ(AS_Yonetim::shownextblock, 0);
    EXPECT_EQ(store().getInt(keys::ilkoyun.name), 5);  // only set when missing
}

// Saved entry i takes pool block i, so three entries use kopBloklarList[0] to [2], leave 37
// outside and put [3] at the front. The order matters beyond looks: the crown goes by it, and a
// resumed turn is judged by the last block.
TEST_F(ScreenTest, ASavedBoardIsRebuiltInOrderWithTheFirstPoolBlocks) {
    saveGame({"obl_2048", "obl_8", "obl_2048"}, {columnX(0), columnX(0), columnX(3)},
             {rowY(0), rowY(1), rowY(0)});
    reloadScreen();
    ASSERT_EQ(OyunYonet::oyundaBloklarList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(OyunYonet::oyundaBloklarList[i], screen().kopBloklarList[i]);
        engine::Object* b = OyunYonet::oyundaBloklarList[i].get();
        EXPECT_EQ(b->parent(), &area());
        // A block lying on the board must not catch touches itself.
        EXPECT_FALSE(b->touchArea()->enabled);
        EXPECT_EQ(b->image()->color.a, 1.0f);
    }
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_2048@0,0", "obl_8@0,1", "obl_2048@3,0"}));
    engine::Object* eight = OyunYonet::oyundaBloklarList[1].get();
    EXPECT_EQ(eight->label()->text, "8");
    EXPECT_EQ(eight->image()->color.b, 1.0f);  // (0, 178, 255)
    EXPECT_EQ(OyunYonet::disardaBloklarList.size(), 37u);
    EXPECT_EQ(OyunYonet::disardaBloklarList.front(), screen().kopBloklarList[3]);
    // The numbers come back with it, and the crown goes on the first 2048.
    EXPECT_EQ(AS_Yonetim::puanrak, 1234.0f);
    EXPECT_EQ(AS_Yonetim::uebsayi, 2048.0f);
    EXPECT_EQ(AS_Yonetim::elmasrak, 77.0f);
    EXPECT_EQ(AS_Yonetim::goversayi, 2);
    EXPECT_EQ(AS_Yonetim::shownextblock, 1);
    EXPECT_EQ(AS_Yonetim::bloksayiSon, 7);
    // Two blocks equal the saved highest value of 2048, at entries 0 and 2. The crown goes to the
    // earlier one and to no other.
    auto view = boardView();
    EXPECT_TRUE(view[0].crown);
    EXPECT_FALSE(view[2].crown);
    // A score above the best shows in both labels.
    EXPECT_EQ(text("puantext"), "1.234");
    EXPECT_EQ(text("rekortext"), "1.234");
    // The board controller saved the restored board at once.
    EXPECT_EQ(VeriKumesi::kBlokTagList,
              (std::vector<std::string>{"obl_2048", "obl_8", "obl_2048"}));
}

// A saved board that cannot lie on the cells as it is starts an empty board: the stored
// numbers still count, the reason is logged and the file is kept aside.
struct UnplaceableCase {
    const char* name;
    std::vector<std::string> tags;
    // Parallel to tags, in local board units. Columns stand at x = -248 + 124 * c for c from 0 to
    // 4, rows at y = 372 - 124 * r for r from 0 at the top to 6.
    std::vector<float> xs, ys;
    // Part of the log line that must give the reason for the refusal.
    const char* says;
};

class UnplaceableBoard : public ScreenTest,
                         public ::testing::WithParamInterface<UnplaceableCase> {};

// One bad entry discards the whole board, not just that block: nothing is placed and all 40 blocks
// stay in the pool. The stored numbers are restored independently of the blocks.
TEST_P(UnplaceableBoard, StartsEmptyKeepsTheFileAndTheNumbers) {
    const UnplaceableCase& c = GetParam();
    saveGame(c.tags, c.xs, c.ys);
    // Read before the reload, because the reload saves the empty board over player.bin. The copy
    // must match these bytes exactly.
    const auto bytes = test_support::readBytes(dir / "player.bin");
    // Earlier log lines are cleared out, so the messages checked below belong to the reload.
    rt->log().drain();
    reloadScreen();
    EXPECT_TRUE(OyunYonet::oyundaBloklarList.empty());
    EXPECT_EQ(OyunYonet::disardaBloklarList.size(), 40u);
    EXPECT_TRUE(logged(c.says));
    EXPECT_TRUE(logged("starting an empty board"));
    EXPECT_TRUE(logged("kept as player.bin.bad"));
    EXPECT_EQ(test_support::readBytes(dir / "player.bin.bad"), bytes);
    EXPECT_EQ(AS_Yonetim::puanrak, 1234.0f);
    EXPECT_EQ(AS_Yonetim::elmasrak, 77.0f);
    EXPECT_EQ(AS_Yonetim::uebsayi, 2048.0f);
    EXPECT_EQ(AS_Yonetim::goversayi, 2);
    // The empty board is the one saved now, and it plays.
    EXPECT_TRUE(VeriKumesi::kBlokTagList.empty());
    // A block thrown into an empty column flies up to row 0, which shows that the refused entries
    // left no cell occupied.
    begin({0, 0});
    throwInto(2);
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_2@2,0"}));
}

// Each case breaks one placement rule. x = -200 falls between columns 0 (-248) and 1 (-124); x =
// 372 would be a sixth column. y = 300 falls between rows 0 and 1; the eight-block column has no
// gaps, but its last y, -496, would be row 7. The 45 blocks outnumber both the 35 cells and the
// pool of 40, and are refused at the shared cell. In the gap case, y = 372 and 124 are rows 0 and
// 2 with row 1 empty; the message names the hanging block's cell, not the empty one.
INSTANTIATE_TEST_SUITE_P(
    Screen, UnplaceableBoard,
    ::testing::Values(
        UnplaceableCase{"between_columns", {"obl_2"}, {-200}, {372}, "off the five columns"},
        UnplaceableCase{"right_of_the_board", {"obl_2"}, {372}, {372}, "off the five columns"},
        UnplaceableCase{"between_rows", {"obl_2"}, {0}, {300}, "off the seven rows"},
        UnplaceableCase{"under_the_lowest_row",
                        {"obl_2", "obl_4", "obl_2", "obl_4", "obl_2", "obl_4", "obl_2", "obl_4"},
                        {0, 0, 0, 0, 0, 0, 0, 0},
                        {372, 248, 124, 0, -124, -248, -372, -496},
                        "off the seven rows"},
        UnplaceableCase{"two_in_a_cell",
                        {"obl_2", "obl_4"},
                        {0, 0},
                        {372, 372},
                        "shares its cell with entry 0"},
        UnplaceableCase{"more_blocks_than_cells", std::vector<std::string>(45, "obl_2"),
                        std::vector<float>(45, -248), std::vector<float>(45, 372),
                        "shares its cell"},
        UnplaceableCase{"gap_under_a_block",
                        {"obl_2", "obl_4"},
                        {124, 124},
                        {372, 124},
                        "hangs under an empty cell (column 3, row 2)"},
        UnplaceableCase{"hanging_from_nothing",
                        {"obl_8"},
                        {-124},
                        {0},
                        "hangs under an empty cell (column 1, row 3)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, NoBoardFileRestoresTheNumbersAndAnEmptyBoard) {
    saveGame({}, {}, {});
    // The store still says there is a saved game, so the restore runs and finds no file to read.
    std::filesystem::remove(dir / "player.bin");
    reloadScreen();
    EXPECT_TRUE(OyunYonet::oyundaBloklarList.empty());
    EXPECT_EQ(AS_Yonetim::puanrak, 1234.0f);
}

// --- App lifecycle.

struct LifeCase {
    const char* name;
    engine::AppEvent event;
    // Whether the game-over panel is up when the event arrives; this decides between saving and
    // dropping.
    bool gameOverShown;
    // 1 means the game can be resumed, 0 that it was dropped.
    int kayitlioyun;  // stored afterwards
    bool saved;       // the board was saved (the score key follows the live score)
};

class Lifecycle : public ScreenTest, public ::testing::WithParamInterface<LifeCase> {};

// Values no earlier step could have left are planted before the event: 7 for the flag, 42 for the
// live score and empty board lists. A stored score of 42 and one listed block then prove that this
// event did the saving.
TEST_P(Lifecycle, SavesOrDropsTheSavedGame) {
    const LifeCase& c = GetParam();
    begin();
    throwInto(2);
    if (c.gameOverShown) OyunYonet::show(screen().panelGameOver, true);
    store().setInt(keys::kayitlioyun.name, 7);  // neither answer
    AS_Yonetim::puanrak = 42;
    VeriKumesi::resetStatics();
    // The event is posted, not handled on the spot; the frame that follows delivers it.
    rt->postAppEvent(c.event);
    frames(1);
    EXPECT_EQ(store().getInt(keys::kayitlioyun.name), c.kayitlioyun);
    EXPECT_EQ(store().getFloat(keys::kpuanrak.name) == 42.0f, c.saved);
    EXPECT_EQ(VeriKumesi::kBlokTagList.size(), c.saved ? 1u : 0u);
}

using engine::AppEvent;
// Quit, focus loss and pause behave alike: they save the running game, or store 0 once it is over.
// Focus gain and resume store 1 without saving, even with the game-over panel up, so the flag
// dropped on the way out is set again on return.
INSTANTIATE_TEST_SUITE_P(
    Screen, Lifecycle,
    ::testing::Values(LifeCase{"quit_saves", AppEvent::Quit, false, 1, true},
                      LifeCase{"quit_over_drops", AppEvent::Quit, true, 0, false},
                      LifeCase{"focus_lost_saves", AppEvent::FocusLost, false, 1, true},
                      LifeCase{"focus_lost_over_drops", AppEvent::FocusLost, true, 0, false},
                      LifeCase{"focus_back_marks", AppEvent::FocusGained, false, 1, false},
                      LifeCase{"focus_back_over_marks_too", AppEvent::FocusGained, true, 1, false},
                      LifeCase{"pause_saves", AppEvent::Pause, false, 1, true},
                      LifeCase{"pause_over_drops", AppEvent::Pause, true, 0, false},
                      LifeCase{"resume_marks", AppEvent::Resume, true, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The game-over panel itself stays hidden here. The confirmation that stands in front of it must
// be enough to drop the game, or pausing there would keep a finished game as resumable.
TEST_F(ScreenTest, TheRestartConfirmationAfterGameOverCountsAsGameOverShown) {
    begin();
    engine::Object& sure = rt->root()->createChild("sure");
    screen().panelGoverAgainSure = &sure;
    rt->postAppEvent(engine::AppEvent::Pause);
    frames(1);
    EXPECT_EQ(store().getInt(keys::kayitlioyun.name), 0);
}

TEST_F(ScreenTest, EventsOffTheGameScreenChangeNothing) {
    begin();
    // The stored screen name is changed while the game screen is still loaded, so the handlers are
    // shown to go by this key.
    store().setString(keys::ekran.name, keys::kAnaEkran);
    store().setInt(keys::kayitlioyun.name, 7);
    AS_Yonetim::puanrak = 42;
    for (AppEvent e : {AppEvent::Quit, AppEvent::FocusLost, AppEvent::FocusGained, AppEvent::Pause,
                       AppEvent::Resume}) {
        rt->postAppEvent(e);
        frames(1);
    }
    EXPECT_EQ(store().getInt(keys::kayitlioyun.name), 7);
    EXPECT_NE(store().getFloat(keys::kpuanrak.name), 42.0f);
}

// --- The back key and the fly-ins.

TEST_F(ScreenTest, TheBackKeyOpensThePausePanelButNotOverTheGameOverPanel) {
    // The key is pressed once and never released. While the game-over panel is up it has no
    // effect; one frame after that panel is hidden, the key still held down opens the pause panel.
    begin();
    stuckAllowed = "the pause panel is a bare object without its buttons";
    engine::Object& pause = rt->root()->createChild("testPause");
    pause.setActive(false);
    screen().panelPause = &pause;
    OyunYonet::show(screen().panelGameOver, true);
    rt->input().setKey("escape", true);
    frames(2);
    EXPECT_FALSE(pause.activeSelf());
    EXPECT_TRUE(board().boardTouch());
    OyunYonet::show(screen().panelGameOver, false);
    frames(1);
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_FALSE(board().boardTouch());
    EXPECT_EQ(OyunYonet::sonAcikPanel, &pause);
    EXPECT_TRUE(OyunYonet::sonAcikPanelAcik);
    // The pause button is optional in the scene, but where it exists it must not respond under the
    // open panel.
    if (engine::Object* b = screen().pauseB.get()) {
        EXPECT_FALSE(b->button()->interactable);
    }
}

TEST_F(ScreenTest, TheBackKeyWithoutAPausePanelDoesNothing) {
    begin();
    // An empty reference stands for a screen without the panel. The key must then leave the board
    // touchable, since there would be no panel to close and give it back.
    screen().panelPause = engine::ObjectRef();
    rt->input().setKey("escape", true);
    frames(2);
    EXPECT_TRUE(board().boardTouch());
    EXPECT_FALSE(OyunYonet::sonAcikPanelAcik);
}

// The flag claimanimoynatbool drives the fly-in. While it is set, a frame shows the object and
// watches its local y; past 600 the claim is added to the balance and stored, 100 + 40 = 140, the
// flag is cleared and the object is hidden and put back at claimAnimPos.
TEST_F(ScreenTest, TheClaimFlyInGrantsOnceWhenItPassesSixHundred) {
    begin();
    engine::Object& fly = rt->root()->createChild("testClaim");
    fly.setActive(false);
    screen().claimAnimGo = &fly;
    OyunYonet::claimAnimPos = {5, 6, 0};
    OyunYonet::claimrak = 40;
    AS_Yonetim::elmasrak = 100;
    OyunYonet::claimanimoynatbool = true;
    frames(1);
    EXPECT_TRUE(fly.activeSelf());
    // The comparison is strict: exactly 600 grants nothing, 601 does.
    fly.localPosition.y = 600;  // not past it yet
    frames(1);
    EXPECT_EQ(AS_Yonetim::elmasrak, 100.0f);
    fly.localPosition.y = 601;
    frames(1);
    EXPECT_EQ(AS_Yonetim::elmasrak, 140.0f);
    EXPECT_EQ(store().getFloat(keys::elmasrak.name), 140.0f);
    EXPECT_FALSE(OyunYonet::claimanimoynatbool);
    EXPECT_FALSE(fly.activeSelf());
    EXPECT_EQ(fly.worldPosition(), (engine::Vec3{5, 6, 0}));
    // With the flag cleared, further frames must not add the 40 again.
    frames(3);
    EXPECT_EQ(AS_Yonetim::elmasrak, 140.0f);
}

// Unlike the claim, this flight adds nothing at its end: the balance stays at 600 and is just
// written to the label again. Starting at y = 700, already past the end, lets a single frame
// finish it.
TEST_F(ScreenTest, TheHundredFlyInOnlyRefreshesTheBalance) {
    begin();
    engine::Object& fly = rt->root()->createChild("test100");
    fly.setActive(false);
    screen().odul100Anim = &fly;
    AS_Yonetim::elmasrak = 600;
    OyunYonet::odul100animoynat = true;
    fly.localPosition.y = 700;
    frames(1);
    EXPECT_FALSE(OyunYonet::odul100animoynat);
    EXPECT_FALSE(fly.activeSelf());
    EXPECT_EQ(AS_Yonetim::elmasrak, 600.0f);
    // The label may be absent from the scene, so its text is checked only when it is found.
    if (rt->find("elmastext")) {
        EXPECT_EQ(text("elmastext"), "600");
    }
}

}  // namespace

// --- A restored game: what the save left unfinished is finished.

namespace resumed {

using board_test::BoardFixture;

// Covers a full stop and start of the runtime, where ScreenTest reloads just the screen.
class ResumedGame : public BoardFixture {
  protected:
    void SetUp() override {
        // Must come before the base SetUp, which starts the process with the kind of store chosen
        // here.
        memoryStore = false;  // the store outlives the process, as the app's does
        BoardFixture::SetUp();
    }
    // The app is killed and started again on the same data folder.
    void relaunch() {
        std::string error;
        rt->stop();
        ASSERT_TRUE(rt->start("Oyun_Ekrani", error)) << error;
    }
};

// The throw into the lowest row is in the air when the app goes to the background: the save
// puts the block in its cell, though its turn never ended.
struct FlightCase {
    const char* name;
    // Fills rows 0 to 5, so the thrown block has only row 6, the lowest, to go to.
    std::vector<std::string> column;  // column 2 from the top, six blocks
    bool gameOver;
    std::vector<std::string> after;  // column 2 once the turn is over
};

// Lets gtest show the case's name in failure messages instead of the struct's raw bytes.
void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

class CutShortThrow : public ResumedGame, public ::testing::WithParamInterface<FlightCase> {};

// The pause is posted in mid-flight, so the saved board has a block in the lowest row whose merges
// and game-over check never ran. After the relaunch the board must stay locked until that turn has
// been played out; otherwise a throw could go into a column already full.
TEST_P(CutShortThrow, IsEndedOnTheFirstFramesAsTheLandingWouldHaveEndedIt) {
    const FlightCase& c = GetParam();
    column(2, c.column);
    begin({0, 0, 0, 0});
    aimAndRelease(2);
    ASSERT_TRUE(board().firlatbool);
    rt->postAppEvent(engine::AppEvent::Pause);
    frames(1);
    ASSERT_TRUE(board().firlatbool) << "still in the air when it was saved";
    // The save records the target cell, row 6, not the height the block had reached in the air.
    ASSERT_EQ(VeriKumesi::kBlokYList.back(), rowY(6));

    relaunch();
    ASSERT_EQ(cells().back(), "obl_2@2,6");
    EXPECT_FALSE(board().boardTouch()) << "nothing is thrown before the turn is over";
    // The first frame gives the unfinished turn its chance to start; only then does waiting for
    // stillness mean anything.
    frames(1);
    runUntilStill();
    EXPECT_EQ(KoordKontrol::gameoverbool, c.gameOver);
    EXPECT_EQ(OyunYonet::shown(screen().panelGameOver), c.gameOver);
    EXPECT_EQ(AS_Yonetim::goversayi, c.gameOver ? 1 : 0);
    EXPECT_EQ(board().boardTouch(), !c.gameOver);
    // Keeps the tags of column 2 in board order, so the merged column can be compared as a whole.
    std::vector<std::string> col;
    for (const auto& b : boardView())
        if (b.x == columnX(2)) col.push_back(b.tag);
    EXPECT_EQ(col, c.after);
}

// The thrown block is obl_2. Under obl_8 it cannot merge and stays in row 6, which ends the game.
// Under obl_2 it chains upwards: 2 + 2 = 4, 4 + 4 = 8, 8 + 8 = 16, then stops under obl_4. Seven
// blocks become four and the lowest row is free again.
INSTANTIATE_TEST_SUITE_P(
    Screen, CutShortThrow,
    ::testing::Values(FlightCase{"nothing_to_merge_ends_the_game",
                                 {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"},
                                 true,
                                 {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8", "obl_2"}},
                      FlightCase{"a_merge_lifts_it_and_play_goes_on",
                                 {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_2"},
                                 false,
                                 {"obl_4", "obl_8", "obl_4", "obl_16"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the cut-short throw: the last block lies in row 1, so there is no turn to
// finish. The board is touchable before the first frame, and nothing moves afterwards.
TEST_F(ResumedGame, ABoardWhoseLastBlockIsAboveTheLowestRowResumesAsItWas) {
    column(2, {"obl_4", "obl_8"});
    begin({0, 0});
    rt->postAppEvent(engine::AppEvent::Pause);
    frames(1);
    relaunch();
    EXPECT_TRUE(board().boardTouch());
    frames(2);
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_4@2,0", "obl_8@2,1"}));
    EXPECT_FALSE(KoordKontrol::gameoverbool);
}

}  // namespace resumed

// The saved score of 1234 beats the best of 500. The restore raises the live best and its label at
// once, while the stored key keeps 500 until the game ends.
TEST_F(ScreenTest, AResumedScorePastTheBestRaisesTheBestItselfAndItsGameOverStoresIt) {
    saveGame({"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"},
             {columnX(2), columnX(2), columnX(2), columnX(2), columnX(2), columnX(2)},
             {rowY(0), rowY(1), rowY(2), rowY(3), rowY(4), rowY(5)});
    // saveGame writes only the store key, so the static has to be set by hand to match it.
    AS_Yonetim::rekorrak = 500;  // as the process start read it
    reloadScreen();
    EXPECT_EQ(AS_Yonetim::rekorrak, 1234.0f);
    EXPECT_EQ(text("rekortext"), "1.234");
    EXPECT_EQ(store().getFloat(keys::rekorrak.name), 500.0f) << "stored only at game over";
    // The game ends with the very next throw, no merge on the way.
    begin({0, 0, 0});
    // Column 2 is full down to row 5 and ends in obl_8, so the obl_2 lands in row 6 without
    // merging. No points are added, and the 1234 stored at game over is the resumed score itself.
    throwInto(2);
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_TRUE(board().hiScoreAnim->activeSelf());
    EXPECT_EQ(store().getFloat(keys::rekorrak.name), 1234.0f);
    EXPECT_EQ(text("goverRekorText"), "1.234");
}
