// The end of a chain: game over, the new-best celebration and report, the milestone panel, the
// "inf" block, the bottom line, the revive offer and the revive's blink-and-remove.
#include <limits>
#include <ostream>

#include "board_fixture.h"
#include "engine/prefs.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/persistence/keys.h"
#include "game/rewards/GPlayGames.h"

namespace board_test {
namespace {

// Plays a throw on a laid-out board until it comes to rest, then checks what the end of the chain
// leaves behind: panels, stored values, sounds, touch and buttons. A throw test lays its column,
// calls ready() to run the first frame and fix the block in hand, sets any scores it needs and
// then throws. Other tests run the first frame with begin() and call one of the board's
// end-of-chain methods directly on a state set by hand. Much of that state is static, shared
// between the screen, the board and the tests, so it has to be set after the process start and
// before the call that reads it.
class GameOverTest : public BoardFixture {
  protected:
    // The two zeros are used up by the first frame for the current and the next block, then
    // setCurrent() replaces the current one. `after` is queued last, so it serves the draws that
    // follow the throw.
    void ready(const std::string& tag, const std::vector<int>& after = {0}) {
        begin({0, 0});
        setCurrent(tag);
        queue(after);
    }
    // Column 0 holds six blocks that nothing thrown as a 2 merges with.
    void fullColumn() { column(0, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"}); }
    bool interactable(const engine::ObjectRef& b) { return b->button()->interactable; }
    // True when the six buttons agree with `on`. allButtons(false) is therefore not the opposite
    // of allButtons(true): with some on and some off, both are false.
    bool allButtons(bool on) {
        for (const engine::ObjectRef* b :
             {&screen().patlatB, &screen().ad100B, &screen().statsB, &screen().pauseB,
              &screen().showNextGemB, &screen().showNextAdsB})
            if (interactable(*b) != on) return false;
        return true;
    }
};

TEST_F(GameOverTest, AThrownBlockLeftInTheLowestRowEndsTheGameWithOtherColumnsEmpty) {
    fullColumn();
    ready("obl_2");
    throwInto(0);
    // The six blocks fill rows 0 to 5, and the 2 finds an 8 above it, so it stays in row 6, the
    // lowest. It is the last in the board's list because it joined last.
    EXPECT_EQ(cells().back(), "obl_2@0,6");
    EXPECT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_TRUE(shown(screen().panelGameOver));
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(allButtons(false));
    EXPECT_EQ(OyunYonet::sonAcikPanel, screen().panelGameOver);
    EXPECT_TRUE(OyunYonet::sonAcikPanelAcik);
    // The revive offer, the sound and the music hold.
    EXPECT_EQ(AS_Yonetim::goversayi, 1);
    EXPECT_EQ(rt->prefs().getInt(keys::goversayi.name), 1);
    EXPECT_EQ(PanelGameOver::revElmasSayi, 100.0f);
    EXPECT_EQ(soundCount("gameOverSound"), 1);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_TRUE(AS_Yonetim::muzikdurdubool);
    EXPECT_FALSE(rt->prefs().has(keys::musiconoff.name)) << "the hold leaves the stored switch";
    EXPECT_EQ(rt->prefs().getInt(keys::kayitlioyun.name), 1) << "the board is saved";
}

TEST_F(GameOverTest, ABlockThatLandsInTheLowestRowAndMergesUpOutOfItPlaysOn) {
    // The 2 lands in row 6, under the 2 in row 5, and they become a 4 in row 5 below a 16, where
    // the chain stops. Row 6 is empty again by then, so the end has to be judged at rest and not
    // at the landing.
    column(0, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_16", "obl_2"});
    ready("obl_2");
    throwInto(0);
    EXPECT_EQ(cells().back(), "obl_4@0,5");
    EXPECT_FALSE(KoordKontrol::gameoverbool);
    EXPECT_FALSE(shown(screen().panelGameOver));
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(allButtons(true));
}

TEST_F(GameOverTest, WithSoundOffTheGameOverIsSilent) {
    AS_Yonetim::soundOnOff = 0;
    fullColumn();
    ready("obl_2");
    throwInto(0);
    // Without this, a throw that didn't end the game would pass as silent too.
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_EQ(soundCount("gameOverSound"), 0);
}

// The new best is judged against the best stored at the last game over, not the live one.
struct BestCase {
    // `stored` goes into the preferences as the best of earlier games, `score` into the running
    // game.
    float stored, score;
    bool signedIn;
    // The celebration depends on the two scores alone, the report on the sign-in as well: 150 over
    // a stored 100 while signed out celebrates and sends nothing. An equal score, 150 over 150,
    // does neither.
    bool anim;
    bool report;
};
// Lets gtest print the case in words when it fails, instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const BestCase& c) {
    return os << "stored " << c.stored << ", score " << c.score
              << (c.signedIn ? ", signed in" : "");
}

class NewBestTest : public GameOverTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(NewBestTest, CelebratesAndReportsOnlyAboveTheStoredBest) {
    const BestCase& c = GetParam();
    // The cast to a reference throws if the runtime holds another kind of games service, which
    // fails the test at once.
    auto& games = dynamic_cast<engine::LocalGamesService&>(rt->games());
    // The screen's own sign-in ends as the case is, signed in or out.
    games.setSignedIn(c.signedIn);
    games.setSignInResult(c.signedIn);
    fullColumn();
    ready("obl_2");
    rt->prefs().setFloat(keys::rekorrak.name, c.stored);
    // The thrown 2 merges with nothing in this column, so no points are added and the score at the
    // end is still the one set here.
    AS_Yonetim::puanrak = c.score;
    // The live best has already risen with the score: for stored 100 and score 150 it is 150. A
    // comparison with it would find no new best, so the case tells the two apart.
    AS_Yonetim::rekorrak = std::max(c.stored, c.score);
    AS_Yonetim::elmasrak = 321;
    throwInto(0);
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_EQ(board().hiScoreAnim->activeSelf(), c.anim);
    EXPECT_EQ(shown(board().hiScoreAnim), c.anim);
    const auto& sent = games.reported();
    // An assertion, so that sent[0] is read only when the one expected report exists.
    ASSERT_EQ(sent.size(), c.report ? 1u : 0u);
    if (c.report) {
        EXPECT_EQ(sent[0].leaderboard, GPlayGames::leaderboard_score);
        EXPECT_EQ(sent[0].score, static_cast<int64_t>(c.score));
    }
    // The game over stores the greater of the two: 150 replaces a stored 100, while a stored 200
    // outlives a score of 150.
    EXPECT_EQ(rt->prefs().getFloat(keys::rekorrak.name), std::max(c.stored, c.score));
    EXPECT_EQ(rt->prefs().getFloat(keys::elmasrak.name), 321.0f);
}

INSTANTIATE_TEST_SUITE_P(Scores, NewBestTest,
                         ::testing::Values(BestCase{100, 150, true, true, true},
                                           BestCase{100, 150, false, true, false},
                                           BestCase{150, 150, true, false, false},
                                           BestCase{200, 150, true, false, false},
                                           BestCase{0, 0, true, false, false}),
                         [](const auto& info) {
                             // gtest needs unique names made of letters, digits and underscores.
                             // The first two cases share their scores, so the sign-in has to be
                             // part of the name: "Stored100Score150SignedIn" and
                             // "Stored100Score150SignedOut".
                             const BestCase& c = info.param;
                             return "Stored" + std::to_string(static_cast<int>(c.stored)) +
                                    "Score" + std::to_string(static_cast<int>(c.score)) +
                                    (c.signedIn ? "SignedIn" : "SignedOut");
                         });

TEST_F(GameOverTest, FirstTenTwentyFourOpensTheMilestonePanelAndALaterOneDoesNot) {
    // The highest number so far is put below 1024, so that the 1024 made from two 512s counts as
    // new.
    AS_Yonetim::uebsayi = 256;
    column(0, {"obl_512"});
    // More draws than the usual one are queued, because the milestone also draws the two waiting
    // blocks afresh.
    ready("obl_512", {0, 0, 0});
    int before = screen().newBlockPartS->particles()->plays;
    throwInto(0);
    ASSERT_TRUE(shown(screen().panelNewBlock));
    EXPECT_EQ(text("nbBeforeBlockText"), "512");
    EXPECT_EQ(text("nbNowBlockText"), "1024");
    EXPECT_EQ(text("nbNextBlockText"), "2048");
    EXPECT_EQ(text("rewardText"), "+10");
    EXPECT_EQ(OyunYonet::claimrak, 10.0f);
    EXPECT_EQ(AS_Yonetim::uebsayi, 1024.0f);
    // Step 0 is the 2, and nine doublings lead to 1024 at step 9.
    EXPECT_EQ(screen().nbNowBlockI->image()->color.r, ladder::paintColor(ladder::colorAt(9)).r);
    EXPECT_EQ(screen().newBlockPartS->particles()->plays, before + 1);
    EXPECT_EQ(soundCount("levelupSes"), 1);
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(allButtons(false));
    EXPECT_FALSE(KoordKontrol::gameoverbool);
    // The crown moves to the new block; both waiting blocks are drawn afresh.
    ASSERT_EQ(boardView().size(), 1u);
    EXPECT_TRUE(boardView()[0].crown);
    EXPECT_EQ(board().araBloklarList.size(), 2u);

    // The claim (a later part of the screen) would close the panel and hand the board back.
    OyunYonet::show(screen().panelNewBlock, false);
    board().setBoardTouch(true);
    // The second 1024 is made in column 3, out of reach of the first in column 0. It only equals
    // the highest number so far, which is not enough to open the panel. The board has moved on
    // since ready(), so the block in hand and the next draw are set again by hand.
    place("obl_512", 3, 0);
    setCurrent("obl_512");
    queue({0});
    throwInto(3);
    EXPECT_EQ(cells().back(), "obl_1024@3,0");
    EXPECT_FALSE(shown(screen().panelNewBlock));
    EXPECT_TRUE(board().boardTouch());
    EXPECT_EQ(AS_Yonetim::uebsayi, 1024.0f);
}

TEST_F(GameOverTest, AThreeWayMergeOfFiveTwelvesOpensOnlyTheTwentyFortyEightPanel) {
    AS_Yonetim::uebsayi = 512;
    // The 4 and the 8 push the outer 512s down to row 1. The thrown 512 lands in row 1 of the
    // middle column and so touches three others: left, right and above. Four 512s make 2048, two
    // steps up at once.
    column(0, {"obl_4", "obl_512"});
    column(1, {"obl_512"});
    column(2, {"obl_8", "obl_512"});
    ready("obl_512", {0, 0, 0});
    throwInto(1);
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_4@0,0", "obl_8@2,0", "obl_2048@1,0"}));
    ASSERT_TRUE(shown(screen().panelNewBlock));
    // The panel shows the ladder's neighbours of the new block, so 1024 stands here although no
    // 1024 was made on the way. The skipped step gets no panel, reward or sound of its own.
    EXPECT_EQ(text("nbBeforeBlockText"), "1024");
    EXPECT_EQ(text("nbNowBlockText"), "2048");
    EXPECT_EQ(text("nbNextBlockText"), "4096");
    EXPECT_EQ(text("rewardText"), "+20");
    EXPECT_EQ(AS_Yonetim::uebsayi, 2048.0f);
    EXPECT_EQ(soundCount("levelupSes"), 1);
}

TEST_F(GameOverTest, MakingInfEndsTheGameInsteadOfOpeningAPanel) {
    AS_Yonetim::uebsayi = 512000000000.0f;
    // Two 512b blocks make the last step of the ladder. The result lies in the top row of an
    // otherwise empty board, so it is the value that ends the game and not the lowest row.
    column(0, {"obl_512b"});
    ready("obl_512b");
    throwInto(0);
    EXPECT_EQ(cells(), (std::vector<std::string>{"obl_inf@0,0"}));
    EXPECT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_TRUE(shown(screen().panelGameOver));
    EXPECT_FALSE(shown(screen().panelNewBlock));
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(allButtons(false));
    EXPECT_EQ(AS_Yonetim::uebsayi, ladder::kSteps[ladder::kLastStep].number);
    EXPECT_EQ(text("rewardText"), "+10");
    EXPECT_EQ(soundCount("levelupSes"), 0);
}

// The reward of each new highest block, read off the panel.
struct RewardCase {
    const char* tag;
    float reward;
};
// Names the case by its tag in gtest's failure output.
std::ostream& operator<<(std::ostream& os, const RewardCase& c) {
    return os << c.tag;
}

class RewardTest : public GameOverTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, MatchesTheTable) {
    begin({0, 0});
    int step = ladder::stepOfTag(GetParam().tag);
    // Stands in for a played chain: the highest number made and the block that wears the crown are
    // set by hand, then the panel check is called as the end of a chain would call it.
    board().donusEBBlokSayi = ladder::numberAt(step);
    board().crownBlok = place(GetParam().tag, 0, 0);
    board().VPanellerKontrol();
    EXPECT_EQ(OyunYonet::claimrak, GetParam().reward);
    // The reward is a float, and std::to_string would turn 10 into "10.000000", hence the cast.
    EXPECT_EQ(text("rewardText"), "+" + std::to_string(static_cast<int>(GetParam().reward)));
    EXPECT_EQ(text("nbNowBlockText"), ladder::textAt(step));
}

// Where a reward covers a range of blocks, the table holds both ends of it: 50 at 8192 and at
// 256k, 100 at 512k and 1m, 200 at 2m and 256m, 300 at 512m and 256b. A limit moved by one step
// therefore shows up.
INSTANTIATE_TEST_SUITE_P(Milestones, RewardTest,
                         ::testing::Values(RewardCase{"obl_1024", 10}, RewardCase{"obl_2048", 20},
                                           RewardCase{"obl_4096", 40}, RewardCase{"obl_8192", 50},
                                           RewardCase{"obl_256k", 50}, RewardCase{"obl_512k", 100},
                                           RewardCase{"obl_1m", 100}, RewardCase{"obl_2m", 200},
                                           RewardCase{"obl_256m", 200}, RewardCase{"obl_512m", 300},
                                           RewardCase{"obl_1b", 300}, RewardCase{"obl_256b", 300},
                                           RewardCase{"obl_512b", 500}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(GameOverTest, TheFiveTwelveBMilestoneShowsInfPaintedBlackAsItsNext) {
    begin({0, 0});
    // 512b is the last step before inf, so it is the one milestone whose next block has no number
    // to show.
    board().donusEBBlokSayi = 512000000000.0f;
    board().VPanellerKontrol();
    EXPECT_EQ(text("nbNextBlockText"), "inf");
    const engine::Color c = screen().nbNextBlockI->image()->color;
    // A sum of zero means black as long as no channel is negative. The alpha is checked apart,
    // since a black that is fully transparent would pass the sum.
    EXPECT_EQ(c.r + c.g + c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
}

// The line under the field by the row of the lowest block (none: an empty board).
struct LineCase {
    int lowestRow;  // −1: no block
    // The expected red channel, from 0 to 1; green and blue stay at 0 in the cases below.
    float red;
};
std::ostream& operator<<(std::ostream& os, const LineCase& c) {
    return os << "lowest row " << c.lowestRow;
}

class BottomLineTest : public GameOverTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(BottomLineTest, IsTintedByHowDeepTheBlocksReach) {
    begin({0, 0});
    // This block stays in the top row while the other goes to the row asked for, in another
    // column, so the lowest one has to be found across the whole board.
    place("obl_2", 3, 0);
    if (GetParam().lowestRow >= 0) place("obl_4", 1, GetParam().lowestRow);
    // The board is empty for the rule once its list is; the block placed above is merely no longer
    // listed.
    if (GetParam().lowestRow < 0) OyunYonet::oyundaBloklarList.clear();
    board().VAltCizgiRengi();
    const engine::Color c = board().oyunAltiCizgi->image()->color;
    EXPECT_FLOAT_EQ(c.r, GetParam().red);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
}

// Rows 0 and 1 share the value of an empty board, 40. From there it deepens with the row: 60 at
// row 2, 120 at 3, 240 at 5 and the full 255 at row 6.
INSTANTIATE_TEST_SUITE_P(Rows, BottomLineTest,
                         ::testing::Values(LineCase{-1, 40.0f / 255}, LineCase{0, 40.0f / 255},
                                           LineCase{1, 40.0f / 255}, LineCase{2, 60.0f / 255},
                                           LineCase{3, 120.0f / 255}, LineCase{5, 240.0f / 255},
                                           LineCase{6, 1.0f}),
                         [](const auto& info) {
                             // The −1 of the empty board would put a minus sign into the test's
                             // name, which gtest refuses.
                             const int row = info.param.lowestRow;
                             return row < 0 ? std::string("NoBlock")
                                            : "LowestRow" + std::to_string(row);
                         });

// The panels that keep the board untouchable at the end of a chain.
class TouchRuleTest : public GameOverTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TouchRuleTest, ThePlayAreaStaysOffWhileAPanelOrTheSmashHintShows) {
    begin({0, 0});
    // Touch starts off, so the first check shows that the rule leaves it off while the object is
    // active, and the second that the same call turns it on once the object is hidden.
    board().setBoardTouch(false);
    engine::Object* p = rt->find(GetParam());
    ASSERT_NE(p, nullptr);
    p->setActive(true);
    board().VColliderPanelEnableKontrol();
    EXPECT_FALSE(board().boardTouch());
    p->setActive(false);
    board().VColliderPanelEnableKontrol();
    EXPECT_TRUE(board().boardTouch());
}

INSTANTIATE_TEST_SUITE_P(Panels, TouchRuleTest,
                         ::testing::Values("panelNewBlock", "panelBlockAdded",
                                           "panelBlockEliminated", "panelBlockAdEl",
                                           "panelTapToContinue", "smasHText"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(GameOverTest, ThePlayAreaStaysOffOnceTheGameIsOver) {
    begin({0, 0});
    board().setBoardTouch(false);
    // The flag is set with no panel opened, so it has to be enough by itself to keep the touch
    // off.
    KoordKontrol::gameoverbool = true;
    board().VColliderPanelEnableKontrol();
    EXPECT_FALSE(board().boardTouch());
}

// The revive price and buttons by the number of game overs in this game.
struct OfferCase {
    int gameOvers;  // after this one
    float price;
    bool wide;     // the single wide diamond button instead of diamonds-or-ad
    bool lowered;  // Home and Again moved down to y −150
};

std::ostream& operator<<(std::ostream& os, const OfferCase& c) {
    return os << "game over " << c.gameOvers;
}

class ReviveOfferTest : public GameOverTest, public ::testing::WithParamInterface<OfferCase> {
  protected:
    // Builds a button with its text as its first child, which is how the test reaches the label
    // afterwards through children().front().
    engine::Object& button(engine::Object& card, const char* name, float y) {
        engine::Object& b = card.createChild(name);
        b.localPosition = {0, y, 0};
        b.createChild(std::string(name) + "Text").addText();
        return b;
    }
};

TEST_P(ReviveOfferTest, SetsThePriceAndTheButtons) {
    const OfferCase& c = GetParam();
    begin({0, 0});
    OyunYonet::show(screen().panelGameOver, true);
    // Read after the panel is shown, the point at which the test of its texts also finds
    // `instance` set.
    PanelGameOver* panel = PanelGameOver::instance;
    ASSERT_NE(panel, nullptr);
    engine::Object& card = *screen().panelGameOver->children().front();
    panel->revElmasB = &button(card, "revElmasB", -20);
    panel->revElmasText = panel->revElmasB->children().front().get();
    panel->revAdsB = &button(card, "revAdsB", -20);
    panel->revElmasUzunB = &button(card, "revElmasUzunB", -20);
    // The wide button starts hidden and the other two shown, so a wide case has to switch the
    // three of them, and a narrow one must leave them as they are.
    panel->revElmasUzunB->setActive(false);
    panel->revElmasUzunText = panel->revElmasUzunB->children().front().get();
    panel->homeB = &button(card, "homeB", -260);
    panel->againB = &button(card, "againB", -260);
    // A position off the centre, so that the last check can tell a move in y alone from one that
    // resets x.
    panel->homeB->localPosition.x = -120;

    // One less than the case says, because the call below counts the game over itself.
    AS_Yonetim::goversayi = c.gameOvers - 1;
    board().VGoverSayiAyarla();
    EXPECT_EQ(AS_Yonetim::goversayi, c.gameOvers);
    EXPECT_EQ(rt->prefs().getInt(keys::goversayi.name), c.gameOvers);
    EXPECT_EQ(PanelGameOver::revElmasSayi, c.price);
    std::string plain = std::to_string(static_cast<int>(c.price));
    EXPECT_EQ(panel->revElmasText->label()->text, plain);
    EXPECT_EQ(panel->revElmasB->activeSelf(), !c.wide);
    EXPECT_EQ(panel->revAdsB->activeSelf(), !c.wide);
    EXPECT_EQ(panel->revElmasUzunB->activeSelf(), c.wide);
    if (c.wide) {
        EXPECT_EQ(panel->revElmasUzunText->label()->text, plain);
    }
    EXPECT_EQ(panel->homeB->localPosition.y, c.lowered ? -150.0f : -260.0f);
    EXPECT_EQ(panel->againB->localPosition.y, c.lowered ? -150.0f : -260.0f);
    EXPECT_EQ(panel->homeB->localPosition.x, -120.0f);
}

// From game over 11 the prices fit a doubling: 1000, then 2000 at 12 and 8000 at 14. At 15 that
// would be 16000, but the price stops at 10000 and is still there at 40. The wide button comes
// with the fourth game over, the lowered pair with the eleventh.
INSTANTIATE_TEST_SUITE_P(
    GameOvers, ReviveOfferTest,
    ::testing::Values(OfferCase{1, 100, false, false}, OfferCase{2, 200, false, false},
                      OfferCase{3, 500, false, false}, OfferCase{4, 1000, true, false},
                      OfferCase{10, 1000, true, false}, OfferCase{11, 1000, true, true},
                      OfferCase{12, 2000, true, true}, OfferCase{14, 8000, true, true},
                      OfferCase{15, 10000, true, true}, OfferCase{40, 10000, true, true}),
    [](const auto& info) { return "GameOver" + std::to_string(info.param.gameOvers); });

TEST_F(GameOverTest, TheGameOverPanelShowsBalanceScoreAndBestWhenShown) {
    begin({0, 0});
    PanelGameOver* panel = screen().panelGameOver->behaviour<PanelGameOver>();
    ASSERT_NE(panel, nullptr);
    // The scene's own labels, which the panel holds.
    EXPECT_EQ(panel->goverElmasText, rt->find("goverElmasText"));
    EXPECT_EQ(panel->goverPuanText, rt->find("goverPuanText"));
    EXPECT_EQ(panel->goverRekorText, rt->find("goverRekorText"));
    // The values are set while the panel is still hidden, since showing it is what fills the
    // texts. Thousands are split by dots: 1234567 becomes "1.234.567".
    AS_Yonetim::elmasrak = 1500;
    AS_Yonetim::puanrak = 1234567;
    AS_Yonetim::rekorrak = 2000000;
    OyunYonet::show(screen().panelGameOver, true);
    EXPECT_EQ(PanelGameOver::instance, panel);
    EXPECT_EQ(text("goverElmasText"), "1.500");
    EXPECT_EQ(text("goverPuanText"), "1.234.567");
    EXPECT_EQ(text("goverRekorText"), "2.000.000");
}

TEST_F(GameOverTest, TheReviveBlinksTheThreeLowestRowsNineTimesThenRemovesThem) {
    column(0, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"});
    // Five blocks reach down to row 4, so just the 256 of this column lies in the three lowest
    // rows. It has a 4 beside it, and the thrown 2 has no equal next to it, so nothing merges
    // before the game ends.
    column(1, {"obl_16", "obl_32", "obl_64", "obl_128", "obl_256"});
    ready("obl_2");
    throwInto(0);
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    // As the revive for diamonds does once paid.
    OyunYonet::show(screen().panelGameOver, false);
    board().VRevive3blok();
    EXPECT_FALSE(KoordKontrol::gameoverbool);
    ASSERT_EQ(board().blyansonList.size(), 4u);  // rows 4 to 6 of column 0, row 4 of column 1
    // The pointer is used after the removal too, in the last check; the block is parked for reuse
    // by then, not destroyed.
    engine::Object* low = board().blyansonList.front().get();

    std::vector<int> toggles;  // frames at which the blinking blocks changed
    bool was = low->activeSelf();
    int n = 0;
    while (board().blyansonbaslatbool && n < 200) {
        frames(1);
        ++n;
        // The flag is asked again after the frame because the frame that ends the blinking also
        // parks the blocks and shows them. That change is not a toggle and must not be counted.
        if (board().blyansonbaslatbool && low->activeSelf() != was) {
            toggles.push_back(n);
            was = low->activeSelf();
        }
    }
    EXPECT_EQ(board().blyansonsayi, 9);
    // Nine toggles 0.13 s apart; the first shows the blocks that are already shown.
    EXPECT_EQ(toggles.size(), 8u);
    // Nine waits of 0.13 s are 1.17 s, about 70 frames at 60 a second, or 72 when each wait is
    // rounded up to 8 whole frames. The limits leave a little room on both sides.
    EXPECT_GE(n, 60);
    EXPECT_LE(n, 75);
    // Rows 0 to 3 of both columns keep their blocks and their places; nothing moves up or merges
    // after the removal.
    EXPECT_EQ(cells(),
              (std::vector<std::string>{"obl_4@0,0", "obl_8@0,1", "obl_4@0,2", "obl_8@0,3",
                                        "obl_16@1,0", "obl_32@1,1", "obl_64@1,2", "obl_128@1,3"}));
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(allButtons(true));
    EXPECT_TRUE(low->activeSelf()) << "parked blocks are handed out shown";
}

// A count read from the store at the top of its range stays there: before, it wrapped to the
// lowest int and the revive cost 100 again.
TEST_F(GameOverTest, TheGameOverCountStopsAtItsTop) {
    begin({0, 0});
    // 2147483647 has no successor in 32 bits, so counting this game over must leave both the live
    // count and the stored one as they are. The price then still comes out as the top one, 10000,
    // as for game over 15 and 40.
    AS_Yonetim::goversayi = std::numeric_limits<int32_t>::max();
    board().VGoverSayiAyarla();
    EXPECT_EQ(AS_Yonetim::goversayi, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(rt->prefs().getInt(keys::goversayi.name), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PanelGameOver::revElmasSayi, 10000.0f);
}

}  // namespace
}  // namespace board_test
