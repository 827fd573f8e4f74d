// Payments in diamonds on the game screen: the next-block preview, the no-diamonds panel from
// each of its callers, the revive offer on the real panel, the revive for diamonds and its blink.
#include "game/gamescreen/panel_fixture.h"
#include "game/persistence/VeriKumesi.h"

namespace panel_test {
namespace {

class DiamondsTest : public PanelFixture {
  protected:
    // Frames until the revive's blink is over.
    int runBlink(int limit = 200) {
        int n = 0;
        while (board().blyansonbaslatbool && n < limit) {
            frames(1);
            ++n;
        }
        EXPECT_LT(n, limit);
        return n;
    }
};

TEST_F(DiamondsTest, ExactlyEightyDiamondsBuyThePreviewAndLeaveNothing) {
    AS_Yonetim::elmasrak = 80;
    startPlay();
    ASSERT_FALSE(shown(KoordKontrol::sonrakiblokumuz));
    tap("showNextGemB");
    EXPECT_EQ(AS_Yonetim::elmasrak, 0.0f);
    EXPECT_EQ(store().getFloat(keys::elmasrak.name), 0.0f);
    EXPECT_EQ(text("elmastext"), "0");
    EXPECT_EQ(AS_Yonetim::shownextblock, 1);
    EXPECT_EQ(store().getInt(keys::shownextblock.name), 1);
    EXPECT_TRUE(shown(KoordKontrol::sonrakiblokumuz));
    EXPECT_FALSE(shown(screen().showNextGemB));
    EXPECT_FALSE(shown(screen().showNextAdsB));
    EXPECT_TRUE(shownPanels().empty());
    EXPECT_TRUE(board().boardTouch());
    // It stays on for the next blocks of this game.
    queue({1});
    throwInto(1);
    EXPECT_TRUE(shown(KoordKontrol::sonrakiblokumuz));
    EXPECT_FALSE(shown(screen().showNextGemB));
}

// --- The no-diamonds panel from each of its callers.

struct ShortCase {
    const char* name;
    Start from;
    int32_t gameOversBefore;  // sets the revive price
    const char* button;
    float diamonds;
    const char* shows;  // the balance on the panel
};

void PrintTo(const ShortCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDiamonds : public DiamondsTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(NoDiamonds, ShowTheBalanceBuzzHoldTheMusicAndChargeNothing) {
    const ShortCase& c = GetParam();
    AS_Yonetim::elmasrak = c.diamonds;
    AS_Yonetim::goversayi = c.gameOversBefore;
    start(c.from);
    store().setFloat(keys::elmasrak.name, c.diamonds);
    sounds();
    const int32_t gameOvers = AS_Yonetim::goversayi;
    const float price = PanelGameOver::revElmasSayi;
    tap(c.button);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelNoDiamond"});
    EXPECT_EQ(text("noDiaText"), c.shows);
    const auto played = sounds();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "noDiamondSes");
    EXPECT_FLOAT_EQ(played[0].volume, 0.6f);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_TRUE(AS_Yonetim::muzikdurdubool);
    EXPECT_EQ(store().getInt(keys::musiconoff.name), 0);
    EXPECT_EQ(AS_Yonetim::elmasrak, c.diamonds);
    EXPECT_EQ(store().getFloat(keys::elmasrak.name), c.diamonds);
    EXPECT_EQ(AS_Yonetim::goversayi, gameOvers);
    EXPECT_EQ(PanelGameOver::revElmasSayi, price);
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(locked());
    EXPECT_FALSE(KoordKontrol::patlatilabilirbool);

    tap("noDiaCloseB");
    if (c.from == Start::GameOver) {
        // Back to the game-over panel over a board that stays untouchable; the music stays held.
        EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelGameOver"});
        EXPECT_FALSE(board().boardTouch());
        EXPECT_TRUE(locked());
        EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
        EXPECT_TRUE(AS_Yonetim::muzikdurdubool);
        EXPECT_EQ(recorded(), "panelGameOver");
    } else {
        EXPECT_TRUE(shownPanels().empty());
        EXPECT_TRUE(board().boardTouch());
        EXPECT_TRUE(unlocked());
        EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
        EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
        EXPECT_EQ(store().getInt(keys::musiconoff.name), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screen, NoDiamonds,
    ::testing::Values(ShortCase{"show_next", Start::Play, 0, "showNextGemB", 79, "79"},
                      ShortCase{"smash", Start::Play, 0, "patlatB", 149, "149"},
                      ShortCase{"revive", Start::GameOver, 0, "revElmasB", 99, "99"},
                      ShortCase{"wide_revive", Start::GameOver, 14, "revElmasUzunB", 9999,
                                "9.999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiamondsTest, MusicThePlayerSwitchedOffStaysOffThroughTheNoDiamondsPanel) {
    AS_Yonetim::musicOnOff = 0;
    AS_Yonetim::elmasrak = 0;
    startPlay();
    tap("showNextGemB");
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
    tap("noDiaCloseB");
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
}

// --- The revive offer, on the screen's own game-over panel.

struct OfferCase {
    int32_t gameOver;  // this one
    float price;
    bool wide;     // one wide diamond button instead of diamonds-or-ad
    bool lowered;  // Home and Again at local y −150
};

void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << "game over " << c.gameOver;
}

class ReviveOffer : public DiamondsTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ReviveOffer, PricesAndLaysOutTheButtons) {
    const OfferCase& c = GetParam();
    AS_Yonetim::goversayi = c.gameOver - 1;
    startGameOver();
    PanelGameOver& p = overPanel();
    EXPECT_EQ(AS_Yonetim::goversayi, c.gameOver);
    EXPECT_EQ(store().getInt(keys::goversayi.name), c.gameOver);
    EXPECT_EQ(PanelGameOver::revElmasSayi, c.price);
    const std::string plain = std::to_string(static_cast<int>(c.price));
    EXPECT_EQ(text("revElmasText"), plain);
    EXPECT_EQ(shown(p.revElmasB), !c.wide);
    EXPECT_EQ(shown(p.revAdsB), !c.wide);
    EXPECT_EQ(shown(p.revElmasUzunB), c.wide);
    if (c.wide) {
        EXPECT_EQ(text("revElmasUzunText"), plain);
    }
    const float y = c.lowered ? -150.0f : -190.0f;
    EXPECT_EQ(p.homeB->localPosition.y, y);
    EXPECT_EQ(p.againB->localPosition.y, y);
    EXPECT_EQ(p.homeB->localPosition.x, -140.0f);
    EXPECT_EQ(p.againB->localPosition.x, 140.0f);
    // Every button shown can be pressed: none hides under another.
    for (const engine::ObjectRef* b :
         {&p.revElmasB, &p.revAdsB, &p.revElmasUzunB, &p.homeB, &p.againB}) {
        if (!shown(*b)) continue;
        const engine::Vec2 at = rt->input().toScreen((*b)->worldPosition());
        EXPECT_EQ(rt->input().hitTest(*rt->root(), at), b->get()) << (*b)->name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    GameOvers, ReviveOffer,
    ::testing::Values(OfferCase{1, 100, false, false}, OfferCase{2, 200, false, false},
                      OfferCase{3, 500, false, false}, OfferCase{4, 1000, true, false},
                      OfferCase{10, 1000, true, false}, OfferCase{11, 1000, true, true},
                      OfferCase{12, 2000, true, true}, OfferCase{14, 8000, true, true},
                      OfferCase{15, 10000, true, true}),
    [](const auto& info) { return "game_over_" + std::to_string(info.param.gameOver); });

// --- The revive for diamonds.

TEST_F(DiamondsTest, ExactlyThePriceRevivesAndLeavesNothing) {
    AS_Yonetim::elmasrak = 100;
    startGameOver();
    ASSERT_EQ(PanelGameOver::revElmasSayi, 100.0f);
    ASSERT_TRUE(AS_Yonetim::muzikdurdubool);
    tap("revElmasB");
    EXPECT_EQ(AS_Yonetim::elmasrak, 0.0f);
    EXPECT_EQ(store().getFloat(keys::elmasrak.name), 0.0f);
    EXPECT_EQ(text("elmastext"), "0");
    EXPECT_TRUE(shownPanels().empty());
    EXPECT_FALSE(OyunYonet::sonAcikPanelAcik);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1) << "the held music comes back";
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
    EXPECT_FALSE(KoordKontrol::gameoverbool);
    EXPECT_TRUE(board().blyansonbaslatbool);
    EXPECT_EQ(board().blyansonList.size(), 3u);
    // During the blink the board is not the player's yet.
    EXPECT_FALSE(board().boardTouch());
    EXPECT_TRUE(locked());
    runBlink();
    EXPECT_EQ(cells(),
              (std::vector<std::string>{"obl_4@2,0", "obl_8@2,1", "obl_4@2,2", "obl_8@2,3"}));
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(VeriKumesi::kBlokTagList.size(), 4u) << "saved once the blink is over";
    // The line under the field follows the lowered board.
    EXPECT_FLOAT_EQ(board().oyunAltiCizgi->image()->color.r, 120.0f / 255.0f);
    // And the game goes on.
    throwInto(2);
    EXPECT_FALSE(KoordKontrol::gameoverbool);
}

TEST_F(DiamondsTest, AReviveWithNothingInTheThreeLowestRowsStillBlinksAboutASecond) {
    // "inf" ends the game wherever it is made: here in the top row, with nothing under it.
    AS_Yonetim::uebsayi = 512000000000.0f;
    column(0, {"obl_512b"});
    begin({0, 0, 0, 0});
    setCurrent("obl_512b");
    throwInto(0);
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    const auto before = cells();
    tap("revElmasB");
    EXPECT_TRUE(board().blyansonList.empty());
    const int n = runBlink();
    EXPECT_GE(n, 60);
    EXPECT_LE(n, 70);
    EXPECT_EQ(cells(), before);
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(unlocked());
}

TEST_F(DiamondsTest, TheGameOverCountAndThePriceSurviveARestartOfTheProcess) {
    memoryStore = false;
    startProcess();
    startGameOver();
    ASSERT_EQ(PanelGameOver::revElmasSayi, 100.0f);
    tap("revElmasB");
    runBlink();
    ASSERT_EQ(AS_Yonetim::goversayi, 1);

    // The app is closed and opened again on the same data folder.
    std::string error;
    rt->stop();
    ASSERT_TRUE(rt->start("Oyun_Ekrani", error)) << error;
    EXPECT_EQ(AS_Yonetim::goversayi, 1);
    EXPECT_EQ(PanelGameOver::revElmasSayi, 0.0f) << "a fresh process";
    EXPECT_EQ(cells(),
              (std::vector<std::string>{"obl_4@2,0", "obl_8@2,1", "obl_4@2,2", "obl_8@2,3"}));
    // Three more throws fill the column again; the next game over is the second.
    begin({0, 0, 0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        setCurrent(i % 2 ? "obl_8" : "obl_2");
        throwInto(2);
    }
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_EQ(AS_Yonetim::goversayi, 2);
    EXPECT_EQ(PanelGameOver::revElmasSayi, 200.0f);
    EXPECT_EQ(text("revElmasText"), "200");
}

}  // namespace
}  // namespace panel_test
