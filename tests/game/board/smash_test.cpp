// The smash tool: smash mode, the pick and its price, the shrink and pull-up, the cancel, and the
// clean-up of the values that left the spawn range.
#include "board_fixture.h"
#include "engine/prefs.h"
#include "game/persistence/keys.h"

namespace board_test {
namespace {

// Drives the smash tool and the clean-up with taps, direct calls and counted frames. The smash
// button only opens the mode; the tap on a block pays 150 and sets patlatbasla for the shrink.
// After that patyukaricekbasla covers the rise of the blocks below and animyapbool the merges that
// may follow, so tests wait for the phases in this order. The clean-up, VCokluPatlat, removes
// blocks and closes the columns within the call itself. The end of a turn shows in the buttons and
// the board touch being switched on again.
class SmashTest : public BoardFixture {
  protected:
    // The first frame draws two 2s, so nothing thrown later is in the way.
    void ready() { begin({0, 0}); }
    // Asks whether all six buttons are in the given state. A mixture fails for true and for false
    // alike, so allButtons(false) is stronger than !allButtons(true).
    bool allButtons(bool on) {
        for (const engine::ObjectRef* b :
             {&screen().patlatB, &screen().ad100B, &screen().statsB, &screen().pauseB,
              &screen().showNextGemB, &screen().showNextAdsB})
            if ((*b)->button()->interactable != on) return false;
        return true;
    }
    // An empty board returns false, so a test cannot pass merely because there was no block to
    // look at.
    bool blocksTouchable() {
        for (const auto& b : OyunYonet::oyundaBloklarList)
            if (!b->touchArea()->enabled) return false;
        return !OyunYonet::oyundaBloklarList.empty();
    }
    // Unlike blocksTouchable, this is true for an empty board. The two are not opposites: with
    // only some blocks enabled, both return false.
    bool noBlockTouchable() {
        for (const auto& b : OyunYonet::oyundaBloklarList)
            if (b->touchArea()->enabled) return false;
        return true;
    }
    // Smash mode is a set of changes that must hold together: the usual panels and both waiting
    // blocks hidden, the hint shown, placed blocks touchable, and the buttons and the board touch
    // off so that no throw can start.
    bool inSmashMode() {
        return KoordKontrol::patlatilabilirbool && !shown(screen().altKisim) &&
               !shown(screen().ustKisim) && shown(screen().smasHText) &&
               !shown(KoordKontrol::blokumuz) && !shown(KoordKontrol::sonrakiblokumuz) &&
               blocksTouchable() && allButtons(false) && !board().boardTouch();
    }
    // Frames until the smashed block has left the board.
    int runShrink(int limit = 120) {
        // Counts only frames run here; those already spent by a tap are not included. Reaching the
        // limit fails the test but still returns.
        int n = 0;
        while (KoordKontrol::patlatbasla && n < limit) {
            frames(1);
            ++n;
        }
        EXPECT_LT(n, limit);
        return n;
    }
    std::string elmasLabel() { return screen().elmastext->label()->text; }
};

TEST_F(SmashTest, ExactlyOneHundredFiftyDiamondsOpenSmashModeAndThePickLeavesZero) {
    AS_Yonetim::elmasrak = 150;
    column(0, {"obl_4", "obl_8"});
    ready();
    tap("patlatB");
    ASSERT_TRUE(inSmashMode());
    EXPECT_EQ(AS_Yonetim::elmasrak, 150.0f) << "nothing is taken before the pick";

    // The list keeps the order of placing, so index 1 is the 8 in row 1. This tap is what pays:
    // 150 - 150 = 0, both in memory and in the store.
    tap(OyunYonet::oyundaBloklarList[1].get());
    EXPECT_FALSE(KoordKontrol::patlatilabilirbool);
    EXPECT_TRUE(KoordKontrol::patlatbasla);
    EXPECT_EQ(AS_Yonetim::elmasrak, 0.0f);
    EXPECT_EQ(rt->prefs().getFloat(keys::elmasrak.name), 0.0f);
    EXPECT_EQ(elmasLabel(), "0");
    EXPECT_EQ(soundCount("patlatSes"), 1);
    EXPECT_TRUE(shown(screen().altKisim));
    EXPECT_TRUE(shown(screen().ustKisim));
    EXPECT_FALSE(shown(screen().smasHText));
    EXPECT_TRUE(shown(KoordKontrol::blokumuz));
    EXPECT_FALSE(shown(KoordKontrol::sonrakiblokumuz)) << "the preview is still locked";
    EXPECT_TRUE(noBlockTouchable());
    EXPECT_TRUE(allButtons(false)) << "locked until the end of the turn";
    EXPECT_FALSE(board().boardTouch());
}

TEST_F(SmashTest, TooFewDiamondsOpenTheNoDiamondsPanelAndChargeNothing) {
    // One short of the price of 150, the nearest amount that must be refused.
    AS_Yonetim::elmasrak = 149;
    column(0, {"obl_4"});
    ready();
    tap("patlatB");
    EXPECT_FALSE(KoordKontrol::patlatilabilirbool);
    EXPECT_FALSE(shown(screen().smasHText));
    EXPECT_TRUE(shown(screen().altKisim));
    EXPECT_EQ(AS_Yonetim::elmasrak, 149.0f);
    EXPECT_EQ(soundCount("noDiamondSes"), 1);
    EXPECT_TRUE(noBlockTouchable());
    EXPECT_TRUE(shown(screen().panelNoDiamond));
    // The panel shows what the player owns, not what is lacking.
    EXPECT_EQ(screen().noDiaText->label()->text, "149");
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(allButtons(false));
}

TEST_F(SmashTest, TooFewDiamondsWithoutANoDiamondsPanelHandTheBoardBack) {
    AS_Yonetim::elmasrak = 149;
    column(0, {"obl_4"});
    ready();
    // An empty reference stands for a screen without the panel. The refusal and its sound stay the
    // same, but nothing would be there to close, so the board touch must come back by itself.
    screen().panelNoDiamond = engine::ObjectRef();
    tap("patlatB");
    EXPECT_FALSE(KoordKontrol::patlatilabilirbool);
    EXPECT_EQ(AS_Yonetim::elmasrak, 149.0f);
    EXPECT_EQ(soundCount("noDiamondSes"), 1);
    EXPECT_TRUE(noBlockTouchable());
    EXPECT_TRUE(board().boardTouch()) << "with no panel to explain, the board is handed back";
}

TEST_F(SmashTest, TheButtonWaitsWhileABlockIsFlying) {
    AS_Yonetim::elmasrak = 500;
    ready();
    aimAndRelease(2);
    ASSERT_TRUE(board().firlatbool);
    // Calling the method directly tests its own check for a flying block, whatever state the
    // button is in. With 500 diamonds the price cannot be the cause of the refusal.
    board().VPatlatBlockButton();
    EXPECT_FALSE(KoordKontrol::patlatilabilirbool);
    EXPECT_FALSE(shown(screen().smasHText));
}

class CancelTest : public SmashTest, public ::testing::WithParamInterface<int> {};

TEST_P(CancelTest, CostsNothingAndBringsBackTheCurrentBlockAndThePreviewRule) {
    AS_Yonetim::elmasrak = 400;
    column(0, {"obl_4", "obl_8"});
    ready();
    AS_Yonetim::shownextblock = GetParam();
    tap("patlatB");
    ASSERT_TRUE(inSmashMode());
    tap("cancelSmashB");
    EXPECT_EQ(AS_Yonetim::elmasrak, 400.0f);
    EXPECT_FALSE(KoordKontrol::patlatilabilirbool);
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(shown(screen().altKisim));
    EXPECT_TRUE(shown(screen().ustKisim));
    EXPECT_FALSE(shown(screen().smasHText));
    EXPECT_TRUE(shown(KoordKontrol::blokumuz));
    // The preview and the two offers to unlock it exclude each other: with shownextblock at 1 the
    // next block is shown and the offers are hidden, with 0 it is the other way round.
    const bool unlocked = GetParam() == 1;
    EXPECT_EQ(shown(KoordKontrol::sonrakiblokumuz), unlocked);
    EXPECT_EQ(shown(screen().showNextGemB), !unlocked);
    EXPECT_EQ(shown(screen().showNextAdsB), !unlocked);
    // This reads whether the buttons respond, not whether they are visible, so it holds in both
    // cases, even for the hidden offers.
    EXPECT_TRUE(allButtons(true));
    EXPECT_TRUE(noBlockTouchable());
    EXPECT_EQ(soundCount("patlatSes"), 0);
}

// The parameter is the preview switch (shownextblock): 0 locked, 1 bought.
INSTANTIATE_TEST_SUITE_P(Preview, CancelTest, ::testing::Values(0, 1), [](const auto& info) {
    return std::string(info.param == 1 ? "Unlocked" : "Locked");
});

TEST_F(SmashTest, SmashingTheLowestBlockOfAColumnEndsTheTurnAsSoonAsItHasShrunk) {
    AS_Yonetim::elmasrak = 150;
    column(0, {"obl_4", "obl_8"});
    ready();
    tap("patlatB");
    // Fetched before the tap because the block leaves the list when it has shrunk, and index 1
    // would then no longer exist. The pointer is used again below to look at the parked block.
    engine::Object* low = OyunYonet::oyundaBloklarList[1].get();
    tap(low);
    // 2.1 a second from scale 1 to 0.2 or less takes 23 frames (the press and release frames
    // of the tap are the first two); the block leaves on the next.
    int n = runShrink();
    // At 60 frames a second each frame takes off 0.035. After 22 frames the scale is 0.23, still
    // above 0.2; after 23 it is 0.195. The block leaves on frame 24, so 22 of them are counted by
    // runShrink.
    EXPECT_EQ(n + 2, 24);
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_4@0,0"}));
    EXPECT_EQ(low->localScale.x, 1.0f) << "parked at rest scale";
    // Nothing lies under the smashed block, so there is no pull-up phase and the turn is already
    // over here.
    EXPECT_FALSE(board().patyukaricekbasla);
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(allButtons(true));
    EXPECT_TRUE(board().etkilenenlerList.empty());
}

TEST_F(SmashTest, TheThreeBlocksUnderASmashedOneRiseARowEach) {
    AS_Yonetim::elmasrak = 150;
    column(0, {"obl_2", "obl_4", "obl_8", "obl_16"});
    column(1, {"obl_64", "obl_128"});
    ready();
    tap("patlatB");
    // Kept as a reference of its own, since the indexes shift once the smashed block has left the
    // list.
    engine::ObjectRef under = OyunYonet::oyundaBloklarList[1];
    tap(OyunYonet::oyundaBloklarList[0].get());
    runShrink();
    ASSERT_TRUE(board().patyukaricekbasla);
    // The three that move are the 4, 8 and 16 of column 0. The fourth block looked at is the 128
    // in row 1 of column 1, which is below the smashed row but has no gap above it and stays.
    EXPECT_EQ(board().hedeflerGoList.size(), 3u);
    EXPECT_EQ(board().hedefEnYuksekGo, under) << "the block right under the smashed one";
    // 372 is the height of row 0, the place the smashed block has freed.
    EXPECT_EQ(board().hedefenuksekY, 372.0f);
    // Blocks below the smashed row in its own and the neighbouring columns are looked at first.
    EXPECT_EQ(board().etkilenenlerList.size(), 4u);
    int n = 0;
    while (board().patyukaricekbasla && n < 60) {
        frames(1);
        ++n;
    }
    // 620 a second until within 20 of the target, 104 units: 11 moves, the first on the frame
    // the shrink ended, then the snap.
    EXPECT_EQ(n, 11);
    runUntilStill();
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_4@0,0", "obl_8@0,1", "obl_16@0,2",
                                                 "obl_64@1,0", "obl_128@1,1"}));
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(allButtons(true));
}

TEST_F(SmashTest, ThePullEndsInTheMergeCheckThatChainsAsAfterALanding) {
    AS_Yonetim::elmasrak = 150;
    column(0, {"obl_2", "obl_4"});
    column(1, {"obl_4"});
    ready();
    tap("patlatB");
    tap(OyunYonet::oyundaBloklarList[0].get());
    runShrink();
    // Both flags are watched because the merge animation takes over from the pull-up; waiting for
    // the pull-up alone would stop before the merge is finished.
    for (int n = 0; n < 600 && (board().patyukaricekbasla || board().animyapbool); ++n) frames(1);
    // The 4 rises to row 0 and lies beside the 4 of column 1. They merge into one 8 in column 0,
    // which adds 8 to the score.
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_8@0,0"}));
    EXPECT_EQ(AS_Yonetim::puanrak, 8.0f);
}

TEST_F(SmashTest, ACleanUpWithLimitZeroDoesNothing) {
    column(0, {"obl_2", "obl_4", "obl_2"});
    column(1, {"obl_2"});
    ready();
    // Switching the buttons off first makes the end of a turn visible, as it would switch them on
    // again. They must still be off at the end of this test.
    board().VButonlarPasif();
    KoordKontrol::yokedileceksayi = 0;
    board().VCokluPatlat();
    EXPECT_EQ(cells(),
              (std::vector<std::string>{"obl_2@0,0", "obl_4@0,1", "obl_2@0,2", "obl_2@1,0"}));
    EXPECT_TRUE(board().etkilenenlerList.empty());
    EXPECT_TRUE(allButtons(false)) << "no merge check, so no end of turn";
}

TEST_F(SmashTest, ACleanUpOfTwosRemovesEveryTwoAndClosesEveryColumn) {
    column(0, {"obl_2", "obl_4", "obl_2", "obl_2", "obl_8"});
    column(1, {"obl_16", "obl_2", "obl_32"});
    column(2, {"obl_2"});
    column(3, {"obl_64"});
    ready();
    // The pool is measured before the call. Three 2s in column 0 and one each in columns 1 and 2
    // make the five that must arrive there.
    size_t pool = OyunYonet::disardaBloklarList.size();
    board().VButonlarPasif();
    KoordKontrol::yokedileceksayi = 2;
    board().VCokluPatlat();
    // No frame is run between the call and this check, so the columns must already be closed up.
    // Column 2 ends empty, and no equal values touch, so no merge alters the result.
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_4@0,0", "obl_8@0,1", "obl_16@1,0",
                                                 "obl_32@1,1", "obl_64@3,0"}));
    EXPECT_EQ(OyunYonet::disardaBloklarList.size(), pool + 5);
    EXPECT_TRUE(board().cokluYoketList.empty());
    EXPECT_TRUE(board().yokedilecekTaglerList.empty());
    EXPECT_TRUE(allButtons(true)) << "the merge check found nothing and ended the turn";
}

TEST_F(SmashTest, ACleanUpRemovesEveryValueUpToItsLimit) {
    column(0, {"obl_16", "obl_2", "obl_8", "obl_4", "obl_32"});
    ready();
    // The limit is inclusive: 2, 4 and 8 go, while 16 and 32 stay and close up to rows 0 and 1.
    KoordKontrol::yokedileceksayi = 8;
    board().VCokluPatlat();
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_16@0,0", "obl_32@0,1"}));
}

// A turn without a throw counts only its own merges: the combo, the praise and their sounds of
// the throw before are not shown again at its end.
class OwnMergesOnly : public SmashTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OwnMergesOnly, ASmashOrACleanUpAfterAComboThrowShowsNoComboOfItsOwn) {
    AS_Yonetim::elmasrak = 500;
    // A 2 thrown into column 0 chains four merges: 4, 8, 16, 32.
    column(0, {"obl_16", "obl_8", "obl_4", "obl_2"});
    column(3, {"obl_64", "obl_128"});
    ready();
    throwInto(0);
    // Makes sure the counter really holds a leftover; with 0 here the checks at the end would
    // prove nothing.
    ASSERT_EQ(board().comboSayi, 4);
    frames(240);  // the combo and its praise play out
    ASSERT_FALSE(board().comboXAnimCer->activeSelf());
    ASSERT_FALSE(board().congratsAnim->activeSelf());
    sounds();
    // The throw's own praise has already played its particles, so the count is kept as a baseline
    // and must not grow.
    const int plays = screen().congratParts->particles()->plays;

    if (std::string(GetParam()) == "smash") {
        tap("patlatB");
        tap(OyunYonet::oyundaBloklarList.back().get());  // the 128: nothing hangs under it
        runShrink();
    } else {
        KoordKontrol::yokedileceksayi = 64;  // the clean-up takes the 64; the 128 rises
        board().VCokluPatlat();
    }
    runUntilStill();
    // Neither branch makes a merge, so the 4 left by the throw has to be cleared for the turn to
    // end without a combo.
    EXPECT_EQ(board().comboSayi, 0);
    EXPECT_FALSE(board().comboXAnimCer->activeSelf());
    // Praise comes only after a combo text has gone, so it could still turn up late. These frames
    // give it as long as the throw's own combo and praise were given.
    frames(240);
    EXPECT_FALSE(board().congratsAnim->activeSelf());
    EXPECT_EQ(soundCount("congratsSes"), 0);
    EXPECT_EQ(screen().congratParts->particles()->plays, plays);
    EXPECT_TRUE(board().boardTouch());
}

// The parameter selects the branch in the test and is also the case name, hence the underscore in
// place of a space.
INSTANTIATE_TEST_SUITE_P(Turns, OwnMergesOnly, ::testing::Values("smash", "clean_up"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace board_test
