// The x3 claim's rewarded ad: the tripled reward for an ad watched to its end, once; the plain
// reward for an ad that fails, closes early or is not there; the milestone's panels either way;
// and the two replacements of a rewarded showing.
#include "game/rewards/AdOeClaimx3Odullu.h"
#include "game/rewards/ad_fixture.h"

namespace ads_test {
namespace {

using engine::AdOutcome;

struct X3Case {
    const char* name;
    AdOutcome outcome;
    int times;                     // the milestone's reward granted this many times over
    std::vector<std::string> log;  // the ads' messages
};

void PrintTo(const X3Case& c, std::ostream* os) {
    *os << c.name;
}

class X3Claim : public AdFixture, public ::testing::WithParamInterface<X3Case> {};

TEST_P(X3Claim, GrantsTheMilestoneOnceAndItsPanelsStillCome) {
    const X3Case& c = GetParam();
    AS_Yonetim::elmasrak = 500;
    // No fill from the start: the ad never loads. The others load first.
    if (c.outcome == AdOutcome::Unfilled) setOutcome(c.outcome);
    startMilestone();
    if (HasFatalFailure()) return;
    frames(kLoadFrames);
    const float reward = OyunYonet::claimrak;
    setOutcome(c.outcome);
    adLog();

    tap("claimx3B");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelBlockAdded"});
    EXPECT_FALSE(board().boardTouch());
    if (c.outcome == AdOutcome::Unfilled) {
        EXPECT_EQ(text("kisaMesajText"), "No ad available");
    }
    untilClosed();
    int n = 0;
    while (AS_Yonetim::elmasrak == 500 && n < 200) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 200) << "never granted";
    EXPECT_EQ(AS_Yonetim::elmasrak, 500 + c.times * reward);
    EXPECT_EQ(text("claimText"), KoordKontrol::plainText(c.times * reward));
    frames(200);
    EXPECT_EQ(AS_Yonetim::elmasrak, 500 + c.times * reward) << "once";
    EXPECT_EQ(adLog(), c.log);

    // The milestone goes on as after any claim.
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelBlockAdded"});
    tap("bAdContinueB");
    tap("panelTapToContinue");
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(unlocked());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, X3Claim,
                         ::testing::Values(X3Case{"rewarded", AdOutcome::Reward, 3, {"closed"}},
                                           X3Case{"closed_early", AdOutcome::Close, 1, {"closed"}},
                                           X3Case{"failed", AdOutcome::Fail, 1, {"failed"}},
                                           X3Case{"no_ad", AdOutcome::Unfilled, 1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdFixture, TheX3ClaimMakesOneReplacementOnTheRewardAndAnotherOnTheClose) {
    startMilestone();
    frames(kLoadFrames);
    ads().forget();
    tap("claimx3B");
    untilClosed();
    // The reward: the object goes, a replacement comes. The close: another replaces that one.
    EXPECT_EQ(ads().of(ad_units::kClaimx3),
              (std::vector<std::string>{"3 show", "3 destroy", "5 create", "5 subscribe reward",
                                        "5 subscribe closed", "5 subscribe failed", "5 load",
                                        "6 create", "6 subscribe reward", "6 subscribe closed",
                                        "6 subscribe failed", "6 load", "5 destroy"}));
}

}  // namespace
}  // namespace ads_test
