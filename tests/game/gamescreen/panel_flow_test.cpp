// The flow of the game screen's panels: every transition, with the panel that shows afterwards,
// the play area's touch, the lock of the game-screen buttons and the last open panel; the back
// key; what a restart and Home leave behind.
#include <filesystem>

#include "game/gamescreen/KisaMesaj.h"
#include "game/gamescreen/panel_fixture.h"
#include "game/persistence/VeriKumesi.h"

namespace panel_test {
namespace {

// A row is played by PanelFlow: set the balance, reach the starting situation, make the taps in
// order, then compare panels, touch, lock and recorded panel with the remaining fields. A new
// transition needs only a new row.
struct FlowCase {
    const char* name;
    Start from;
    std::vector<std::string> taps;
    const char* panel;  // the one panel shown afterwards; "" for none
    bool touch;
    bool locked;
    const char* recorded;  // the last open panel while it is to come back; "" when not
    // The default covers each price these rows meet. Rows that want the no-diamonds panel sit one
    // below a price: 79 for NEXT at 80, 149 for a smash at 150, 99 for a revive at 100.
    float diamonds = 500;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FlowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelFlow : public PanelFixture, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(PanelFlow, EndsOnItsPanelWithTouchAndLock) {
    const FlowCase& c = GetParam();
    // Set ahead of start(), so the balance is already in place when the game-over or milestone
    // panel opens.
    AS_Yonetim::elmasrak = c.diamonds;
    start(c.from);
    // An ASSERT that fails inside start() leaves only that helper, not this body. taps() would
    // then still make its first tap before it stops, and the check below ends the test before
    // misleading comparisons follow.
    taps(c.taps);
    ASSERT_FALSE(HasFatalFailure());
    // The first character decides: "" gives an empty list, anything else a list of one. Comparing
    // whole lists also catches a second panel left open underneath.
    const std::vector<std::string> want =
        *c.panel ? std::vector<std::string>{c.panel} : std::vector<std::string>{};
    EXPECT_EQ(shownPanels(), want);
    EXPECT_EQ(board().boardTouch(), c.touch);
    EXPECT_EQ(locked(), c.locked);
    // locked() is already false when a single button answers. Only unlocked() proves that all six
    // do, so a half-released lock fails here.
    if (!c.locked) {
        EXPECT_TRUE(unlocked());
    }
    // The recorded name counts only while sonAcikPanelAcik is set; otherwise the row's "" is
    // expected whatever sonAcikPanel still points to. In no_diamonds_revive the shown panel is
    // panelNoDiamond while the recorded one is panelGameOver, the panel that closing brings back.
    EXPECT_EQ(OyunYonet::sonAcikPanelAcik ? recorded() : std::string(), c.recorded);
    // Every panel on the way left the balance alone.
    EXPECT_EQ(AS_Yonetim::elmasrak, c.diamonds);
}

const char* const kPause = "panelPause";
const char* const kOver = "panelGameOver";

// The last argument turns each row's name into the test's name, so names must be unique and use
// only letters, digits and underscores. The rows come in pairs where they can: one stops on a
// panel, the next closes it, which shows both the lock being taken and what the closing gives
// back.
INSTANTIATE_TEST_SUITE_P(
    Screen, PanelFlow,
    ::testing::Values(
        FlowCase{"pause_button", Start::Play, {"pauseB"}, kPause, false, true, kPause},
        FlowCase{"resume", Start::Play, {"pauseB", "pauseResumeB"}, "", true, false, ""},
        FlowCase{"restart",
                 Start::Play,
                 {"pauseB", "pauseAgainB"},
                 "panelPaAgainSure",
                 false,
                 true,
                 kPause},
        FlowCase{"restart_no",
                 Start::Play,
                 {"pauseB", "pauseAgainB", "paAgainNoB"},
                 kPause,
                 false,
                 true,
                 kPause},
        FlowCase{"restart_close",
                 Start::Play,
                 {"pauseB", "pauseAgainB", "paAgainCloseB"},
                 kPause,
                 false,
                 true,
                 kPause},
        FlowCase{"game_over_again",
                 Start::GameOver,
                 {"againB"},
                 "panelGoverAgainSure",
                 false,
                 true,
                 kOver},
        FlowCase{"game_over_home",
                 Start::GameOver,
                 {"homeB"},
                 "panelGoverAgainSure",
                 false,
                 true,
                 kOver},
        FlowCase{"game_over_again_no",
                 Start::GameOver,
                 {"againB", "goAgainNoB"},
                 kOver,
                 false,
                 true,
                 kOver},
        FlowCase{"game_over_home_no",
                 Start::GameOver,
                 {"homeB", "goAgainNoB"},
                 kOver,
                 false,
                 true,
                 kOver},
        FlowCase{"no_diamonds_show_next",
                 Start::Play,
                 {"showNextGemB"},
                 "panelNoDiamond",
                 false,
                 true,
                 "",
                 79},
        FlowCase{"no_diamonds_show_next_closed",
                 Start::Play,
                 {"showNextGemB", "noDiaCloseB"},
                 "",
                 true,
                 false,
                 "",
                 79},
        FlowCase{
            "no_diamonds_smash", Start::Play, {"patlatB"}, "panelNoDiamond", false, true, "", 149},
        FlowCase{"no_diamonds_smash_closed",
                 Start::Play,
                 {"patlatB", "noDiaCloseB"},
                 "",
                 true,
                 false,
                 "",
                 149},
        FlowCase{"no_diamonds_revive",
                 Start::GameOver,
                 {"revElmasB"},
                 "panelNoDiamond",
                 false,
                 true,
                 kOver,
                 99},
        FlowCase{"no_diamonds_revive_closed",
                 Start::GameOver,
                 {"revElmasB", "noDiaCloseB"},
                 kOver,
                 false,
                 true,
                 kOver,
                 99},
        FlowCase{"claim", Start::Milestone, {"claimB"}, "panelBlockAdded", false, true, ""},
        FlowCase{"claim_x3", Start::Milestone, {"claimx3B"}, "panelBlockAdded", false, true, ""},
        FlowCase{"follow_up_continue",
                 Start::Milestone,
                 {"claimB", "bAdContinueB"},
                 "panelTapToContinue",
                 false,
                 true,
                 ""},
        FlowCase{"tap_to_continue",
                 Start::Milestone,
                 {"claimB", "bAdContinueB", "panelTapToContinue"},
                 "",
                 true,
                 false,
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The transitions that leave the screen.

struct LeaveCase {
    const char* name;
    Start from;
    // The last tap is the one that leaves the screen; those before it only open or close panels on
    // the way.
    std::vector<std::string> taps;
    // The scene running after the last tap: "Oyun_Ekrani" is the game screen again, "Ana_Ekran"
    // the main screen.
    const char* scene;
    bool cleared;  // the saved game is dropped (else the board is saved for the next Play)
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeaveFlow : public PanelFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveFlow, LoadsItsSceneAndSavesOrClearsTheGame) {
    const LeaveCase& c = GetParam();
    start(c.from);
    // Play starts on an empty board, so one throw gives it something to save or drop. The
    // game-over start already has its full column.
    if (c.from == Start::Play) throwInto(1);
    // Counted before the taps because the screen that owns the blocks goes away with them. A
    // running game's save is compared with this number, and zero blocks would let the emptiness
    // checks below pass without proving anything.
    const size_t blocks = OyunYonet::oyundaBloklarList.size();
    ASSERT_GT(blocks, 0u);
    // A reference to the old screen's object, which reads as false once that object is destroyed.
    // After a restart the scene name is the same as before, so only this tells a fresh game screen
    // from the old one.
    const engine::ObjectRef oldScreen = &area();
    taps(c.taps);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(rt->sceneName(), c.scene);
    EXPECT_FALSE(oldScreen) << "the old screen is gone";
    // Decides what the saved-game flag should be. A restart clears it and the new screen sets it
    // again, giving 1; Home from a running game leaves 1; Home after a game over is the one way
    // that ends at 0.
    const bool gameScreen = std::string(c.scene) == "Oyun_Ekrani";
    // A new game screen saves its empty board at once.
    EXPECT_EQ(store().getInt(keys::kayitlioyun.name), c.cleared && !gameScreen ? 0 : 1);
    // The numbers of the dropped game must go with its board, in the store and in the statics
    // alike: statics outlive the scene, so a leftover uebsayi would carry over into the next game.
    if (c.cleared) {
        EXPECT_EQ(store().getInt(keys::goversayi.name), 0);
        EXPECT_EQ(store().getFloat(keys::kpuanrak.name), 0.0f);
        EXPECT_EQ(AS_Yonetim::uebsayi, 32.0f);
    }
    if (gameScreen) {
        // A new game screen, on an empty board, with the board its own again.
        EXPECT_TRUE(OyunYonet::oyundaBloklarList.empty());
        EXPECT_TRUE(shownPanels().empty());
        EXPECT_TRUE(board().boardTouch());
        EXPECT_TRUE(unlocked());
        // The save lists are static and survive the change of scene, so tags left from the
        // abandoned board would still be found here.
        EXPECT_EQ(VeriKumesi::kBlokTagList.size(), 0u);
    } else {
        EXPECT_EQ(KoordKontrol::instance, nullptr);
        // Home of a running game kept the board for the next Play; a cleared game kept nothing.
        EXPECT_EQ(VeriKumesi::kBlokTagList.size(), c.cleared ? 0u : blocks);
    }
}

// Again and Home share one confirmation and its goAgainYesB, so the same last tap leads to
// different scenes depending on the button that opened the panel.
INSTANTIATE_TEST_SUITE_P(
    Screen, LeaveFlow,
    ::testing::Values(
        LeaveCase{"restart_yes",
                  Start::Play,
                  {"pauseB", "pauseAgainB", "paAgainYesB"},
                  "Oyun_Ekrani",
                  true},
        LeaveCase{
            "home_of_a_running_game", Start::Play, {"pauseB", "pauseHomeB"}, "Ana_Ekran", false},
        LeaveCase{
            "game_over_again_yes", Start::GameOver, {"againB", "goAgainYesB"}, "Oyun_Ekrani", true},
        LeaveCase{
            "game_over_home_yes", Start::GameOver, {"homeB", "goAgainYesB"}, "Ana_Ekran", true},
        // Home, then No, then Again: the confirmation now restarts the game.
        LeaveCase{"game_over_home_no_again_yes",
                  Start::GameOver,
                  {"homeB", "goAgainNoB", "againB", "goAgainYesB"},
                  "Oyun_Ekrani",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// Play can be started again from the main screen, and Home's save is what it resumes.
TEST_F(PanelFixture, HomeThenPlayResumesTheSameBoard) {
    // Two throws into different columns, so the comparison covers places as well as values.
    startPlay();
    throwInto(1);
    throwInto(3);
    const auto before = cells();
    taps({"pauseB", "pauseHomeB"});
    // Without this stop on the main screen, an equal board at the end could simply be one that was
    // never left.
    ASSERT_EQ(rt->sceneName(), "Ana_Ekran");
    tap("playB");
    frames(1);
    ASSERT_EQ(rt->sceneName(), "Oyun_Ekrani");
    EXPECT_EQ(cells(), before);
}

TEST_F(PanelFixture, TheGameOverConfirmationAsksWhatItsYesWillDo) {
    // Both buttons open the same panel. goverAnaAgain keeps which one it was, and the No between
    // the two openings checks that the second overwrites both the mark and the question left by
    // the first.
    startGameOver();
    tap("againB");
    EXPECT_EQ(OyunYonet::goverAnaAgain, "again");
    EXPECT_EQ(text("goverSureText"), "Start a new game?");
    tap("goAgainNoB");
    tap("homeB");
    EXPECT_EQ(OyunYonet::goverAnaAgain, "ana");
    EXPECT_EQ(text("goverSureText"), "Leave for the main menu?");
}

TEST_F(PanelFixture, TheGameOverPanelRefillsItsLabelsEachTimeItComesBack) {
    AS_Yonetim::elmasrak = 50;
    startGameOver();
    // The label as first filled. The balance then changes while the panel is hidden, so the old
    // text would still stand if coming back only showed the panel again.
    EXPECT_EQ(text("goverElmasText"), "50");
    tap("againB");
    AS_Yonetim::elmasrak = 1500;  // as a reward that landed meanwhile would
    AS_Yonetim::puanrak = 2345;
    tap("goAgainNoB");
    // The labels group thousands with a dot, so 1500 reads "1.500".
    EXPECT_EQ(text("goverElmasText"), "1.500");
    EXPECT_EQ(text("goverPuanText"), "2.345");
    // And over the no-diamonds panel: the revive costs 100.
    AS_Yonetim::elmasrak = 40;
    // With 40 against a price of 100 this opens the no-diamonds panel instead of reviving, which
    // makes the second way back to the game-over panel.
    tap("revElmasB");
    ASSERT_TRUE(OyunYonet::shown(screen().panelNoDiamond));
    AS_Yonetim::elmasrak = 60;
    tap("noDiaCloseB");
    EXPECT_EQ(text("goverElmasText"), "60");
}

// --- The back key.

TEST_F(PanelFixture, TheBackKeyDuringPlayOpensThePausePanelAndOverItChangesNothing) {
    startPlay();
    // The key stays down until it is set to false, so each frame run in between sees it held.
    rt->input().setKey("escape", true);
    frames(1);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelPause"});
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(locked());
    EXPECT_EQ(recorded(), "panelPause");
    // Held on, it repeats every frame: nothing more changes.
    const nlohmann::json once = summaryButMusic();
    frames(5);
    EXPECT_EQ(summaryButMusic(), once);
    rt->input().setKey("escape", false);
    frames(1);
    EXPECT_EQ(summaryButMusic(), once);
    tap("pauseResumeB");
    EXPECT_TRUE(shownPanels().empty());
    EXPECT_TRUE(board().boardTouch());
}

TEST_F(PanelFixture, TheBackKeyDoesNothingOnceTheGameIsOver) {
    startGameOver();
    const nlohmann::json over = summaryButMusic();
    rt->input().setKey("escape", true);
    frames(3);
    EXPECT_EQ(summaryButMusic(), over);
    EXPECT_EQ(recorded(), "panelGameOver");
    // Nor under the game-over panel's confirmation or its no-diamonds panel, which bring the
    // game-over panel back when they close.
    rt->input().setKey("escape", false);
    AS_Yonetim::elmasrak = 0;
    // The balance of 0 makes revElmasB open its no-diamonds panel rather than pay. Each pass ends
    // back on the game-over panel, which the next pass needs in order to find its button.
    for (const char* open : {"againB", "revElmasB"}) {
        tap(open);
        rt->input().setKey("escape", true);
        frames(3);
        rt->input().setKey("escape", false);
        EXPECT_FALSE(OyunYonet::shown(screen().panelPause)) << open;
        EXPECT_EQ(recorded(), "panelGameOver") << open;
        // The cast to std::string makes this compare the text; two char pointers would be compared
        // by address.
        tap(std::string(open) == "againB" ? "goAgainNoB" : "noDiaCloseB");
        EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelGameOver"}) << open;
    }
}

TEST_F(PanelFixture, TheBackKeyOverAMilestonePanelOpensThePauseOnTopAndResumeReturnsToIt) {
    startMilestone();
    rt->input().setKey("escape", true);
    frames(1);
    rt->input().setKey("escape", false);
    // Asks about the pause panel alone, because the milestone panel stays open beneath it and
    // shownPanels() could list both.
    EXPECT_TRUE(OyunYonet::shown(screen().panelPause));
    tap("pauseResumeB");
    // The milestone panel still owns the screen: the board stays off and the buttons locked.
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelNewBlock"});
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(locked());
    // tap() fails on a covered control, so this also proves that the closed pause panel no longer
    // lies over the claim.
    tap("claimB");
    EXPECT_TRUE(OyunYonet::shown(screen().panelBlockAdded));
}

TEST_F(PanelFixture, ResumingWhileAThrowIsStillFlyingLeavesTheBoardToTheTurnsEnd) {
    startPlay();
    // Returns with the block still on its way; the assertion on firlatbool makes sure of that, as
    // the case means nothing once the block has landed.
    aimAndRelease(2);
    ASSERT_TRUE(board().firlatbool);
    // The handlers are called directly because a tap runs frames, during which the block could
    // land. This way pause and resume both fall inside the same flight.
    handlers().VButPause();
    handlers().VButPanelPauseClose();
    EXPECT_FALSE(board().boardTouch()) << "a press now would take the flying block's place";
    EXPECT_TRUE(unlocked());
    // The buttons come back with the resume, but the touch comes back only when the turn ends.
    runUntilStill();
    EXPECT_TRUE(board().boardTouch());
}

TEST_F(PanelFixture, ATurnThatEndsUnderThePausePanelLeavesTheBoardToTheResume) {
    startPlay();
    aimAndRelease(2);
    tap("pauseB");
    // The reverse order of the case above: the throw finishes while the panel is open. Whichever
    // ends last, the turn or the pause, gives the touch back.
    runUntilStill();
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(locked());
    tap("pauseResumeB");
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(unlocked());
}

// --- Yes keeps the best score.

TEST_F(PanelFixture, ARestartStoresTheBestReachedInTheAbandonedGame) {
    store().setFloat(keys::rekorrak.name, 100);
    AS_Yonetim::rekorrak = 100;
    startPlay();
    // Only the statics move to 900 while the store still holds 100, so a stored 900 at the end was
    // written on the way out.
    AS_Yonetim::puanrak = 900;  // this game's score, past the stored best
    AS_Yonetim::rekorrak = 900;
    taps({"pauseB", "pauseAgainB", "paAgainYesB"});
    EXPECT_EQ(store().getFloat(keys::rekorrak.name), 900.0f);
    EXPECT_EQ(rt->sceneName(), "Oyun_Ekrani");
    EXPECT_EQ(text("rekortext"), "900");
}

TEST_F(PanelFixture, AfterARestartTheNextGameOverJudgesANewBestAgainstTheStoredOne) {
    // The store and the static start apart on purpose. Yes has to store 900; if it did not, the
    // next game's 500 would be judged against 100 and wrongly celebrated.
    store().setFloat(keys::rekorrak.name, 100);
    AS_Yonetim::rekorrak = 900;  // reached in the game about to be abandoned
    startPlay();
    taps({"pauseB", "pauseAgainB", "paAgainYesB"});
    // The new game ends at 500: below the abandoned game's best, so no celebration.
    AS_Yonetim::puanrak = 500;
    // Builds the losing column in the restarted game. The losing throw merges with nothing, so the
    // score stays below 900.
    startGameOver();
    EXPECT_FALSE(board().hiScoreAnim->activeSelf());
    EXPECT_EQ(store().getFloat(keys::rekorrak.name), 900.0f);
}

// --- The switches.

struct SwitchCase {
    const char* name;
    int32_t music, sound;  // the statics when the screen starts
    const char* musicPicture;
    const char* soundPicture;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class Switches : public PanelFixture, public ::testing::WithParamInterface<SwitchCase> {
  protected:
    // Relies on each switch's picture being an object named after its button with "Icon" added.
    std::string picture(const char* button) {
        return rt->find(std::string(button) + "Icon")->image()->icon;
    }
};

TEST_P(Switches, StartFromTheStaticsAndToggleTheStore) {
    const SwitchCase& c = GetParam();
    AS_Yonetim::musicOnOff = c.music;
    AS_Yonetim::soundOnOff = c.sound;
    // The pictures are chosen when the screen starts, so the screen is started again after the
    // statics are set.
    reloadScreen();
    begin();
    EXPECT_EQ(picture("musicOnOffB"), c.musicPicture);
    EXPECT_EQ(picture("soundOnOffB"), c.soundPicture);
    EXPECT_FALSE(store().has(keys::musiconoff.name)) << "the game screen loads and stores nothing";

    tap("pauseB");
    tap("musicOnOffB");
    tap("soundOnOffB");
    // What one tap should do: 0 and 1 swap, any other value stays, so 7 remains 7 and nothing is
    // stored for it.
    auto flipped = [](int32_t v) { return v == 0 ? 1 : v == 1 ? 0 : v; };
    EXPECT_EQ(AS_Yonetim::musicOnOff, flipped(c.music));
    EXPECT_EQ(AS_Yonetim::soundOnOff, flipped(c.sound));
    if (c.music == 0 || c.music == 1) {
        EXPECT_EQ(store().getInt(keys::musiconoff.name), flipped(c.music));
        // c.music is the value before the tap, so 1 here means the music is now off.
        EXPECT_EQ(picture("musicOnOffB"), c.music == 1 ? "musicOff" : "music");
    } else {
        EXPECT_FALSE(store().has(keys::musiconoff.name));
        EXPECT_EQ(picture("musicOnOffB"), c.musicPicture);
    }
    // No else branch is needed: the rows give the sound only 0 or 1.
    if (c.sound == 0 || c.sound == 1) {
        EXPECT_EQ(store().getInt(keys::soundonoff.name), flipped(c.sound));
        EXPECT_EQ(picture("soundOnOffB"), c.sound == 1 ? "soundOff" : "sound");
    }
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
}

INSTANTIATE_TEST_SUITE_P(Screen, Switches,
                         ::testing::Values(SwitchCase{"both_on", 1, 1, "music", "sound"},
                                           SwitchCase{"both_off", 0, 0, "musicOff", "soundOff"},
                                           SwitchCase{"musicOff", 0, 1, "musicOff", "sound"},
                                           // A value the game never writes is left alone.
                                           SwitchCase{"odd_value", 7, 1, "music", "sound"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelFixture, AMusicSwitchTapWhileTheMusicIsHeldSwitchesItOnAndTheRestoreOnlyClearsTheMark) {
    // No diamonds, so the tap on NEXT opens the no-diamonds panel.
    AS_Yonetim::elmasrak = 0;
    startPlay();
    tap("showNextGemB");  // the no-diamonds panel holds the music
    ASSERT_EQ(AS_Yonetim::musicOnOff, 0);
    ASSERT_TRUE(AS_Yonetim::muzikdurdubool);
    // The pause panel cannot be reached over it; the switch is driven directly.
    handlers().VButOEMusicOnOff();
    // Holding the music had set the switch to 0, so this tap turns it to 1 and leaves the mark
    // standing. Closing the panel must then keep the 1 and clear the mark; a restore that flipped
    // the switch would end at 0.
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_TRUE(AS_Yonetim::muzikdurdubool);
    tap("noDiaCloseB");
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
}

// --- The ad buttons with no ad network: no ad ever loads.

TEST_F(PanelFixture, AnAdButtonDuringPlaySaysNoAdAndChangesNothingElse) {
    startPlay();
    for (const char* button : {"ad100B", "showNextAdsB"}) {
        SCOPED_TRACE(button);
        // Taken anew for each button, since the first one's message may still be up when the
        // second is tapped.
        const nlohmann::json before = summaryButMusic();
        tap(button);
        nlohmann::json after = summaryButMusic();
        EXPECT_EQ(after["labels"]["kisaMesajText"], "No ad available") << button;
        EXPECT_TRUE(rt->find("kisaMesaj")->activeSelf());
        after["labels"].erase("kisaMesajText");
        // The message text is the one permitted difference, so it is removed from both sides. The
        // copy is needed because before is const.
        nlohmann::json was = before;
        was["labels"].erase("kisaMesajText");
        EXPECT_EQ(after, was) << button;
        EXPECT_TRUE(board().boardTouch());
    }
    // The message goes by itself.
    frames(static_cast<int>(KisaMesaj::kSure * 60) + 2);
    EXPECT_FALSE(rt->find("kisaMesaj")->activeSelf());
    throwInto(0);
    EXPECT_EQ(OyunYonet::oyundaBloklarList.size(), 1u);
}

TEST_F(PanelFixture, TheReviveAdButtonSaysNoAdAndTheGameOverPanelStays) {
    startGameOver();
    // Kept to show that a failed revive does not count as another game over.
    const int gameOvers = AS_Yonetim::goversayi;
    tap("revAdsB");
    EXPECT_EQ(text("kisaMesajText"), "No ad available");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelGameOver"});
    EXPECT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_EQ(AS_Yonetim::goversayi, gameOvers);
    // The panel's other buttons still answer.
    tap("againB");
    EXPECT_TRUE(OyunYonet::shown(screen().panelGoverAgainSure));
}

}  // namespace
}  // namespace panel_test
