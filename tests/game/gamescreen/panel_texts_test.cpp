// Panels explain themselves: the no-diamonds panel names the price the player is short of and
// how much is missing, and the milestone's two claims say what each gives.
#include <gtest/gtest.h>

#include <string>

#include "game/gamescreen/panel_fixture.h"

namespace {

using panel_test::PanelFixture;
using panel_test::Start;

// One way to fall short of a price: where it starts, the button that asks for the price, and the
// exact sentence the panel must show.
struct ShortCase {
    const char* name;
    Start start;
    const char* button;
    const char* line;
};

class PriceShortTest : public PanelFixture, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(PriceShortTest, TheNoDiamondsPanelNamesThePriceAndWhatIsMissing) {
    const ShortCase& c = GetParam();
    start(c.start);
    // Set after start(), so the panel has to work from the balance at the time of the tap.
    AS_Yonetim::elmasrak = 20;
    frames(2);
    tap(c.button);
    frames(2);
    ASSERT_TRUE(OyunYonet::shown(screen().panelNoDiamond));
    EXPECT_EQ(text("noDiaNeedText"), c.line);
    EXPECT_EQ(text("noDiaText"), "20");
}

// Each line follows from the balance of 20: 150 - 20 = 130, 80 - 20 = 60 and 100 - 20 = 80.
INSTANTIATE_TEST_SUITE_P(Buys, PriceShortTest,
                         ::testing::Values(ShortCase{"Smash", Start::Play, "patlatB",
                                                     "A smash costs 150: 130 more needed"},
                                           ShortCase{"Preview", Start::Play, "showNextGemB",
                                                     "NEXT costs 80: 60 more needed"},
                                           ShortCase{"Revive", Start::GameOver, "revElmasB",
                                                     "A revive costs 100: 80 more needed"}),
                         [](const auto& info) { return std::string(info.param.name); });

class ClaimAmountsTest : public PanelFixture {};

TEST_F(ClaimAmountsTest, BothClaimsSayWhatTheyGive) {
    // The first 1024 opens the panel. The plain claim gives 10 and the ad claim three times that,
    // so the two labels must agree at 10 and 30.
    startMilestone();
    frames(1);
    EXPECT_EQ(text("rewardText"), "+10");
    EXPECT_EQ(text("claimBAmount"), "+10 diamonds");
    EXPECT_EQ(text("claimx3BAmount"), "+30 with an ad");
}

}  // namespace
