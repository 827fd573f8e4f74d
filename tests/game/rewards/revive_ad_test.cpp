// The revive by a rewarded ad: the reward closes the game-over panel, brings the held music back
// and starts the revive at the first frame step after it, with the ad still on screen; the close
// comes later and only replaces the ad object.
#include "game/rewards/ad_fixture.h"

namespace ads_test {
namespace {

class ReviveAd : public AdFixture {
  protected:
    // The card stays up a second after the reward, so the reward and the close come apart.
    ReviveAd() { timing.lingerSeconds = 1; }
};

TEST_F(ReviveAd, StartsAtTheFrameOfTheRewardWithoutWaitingForTheClose) {
    startGameOver();
    frames(kLoadFrames);
    ASSERT_EQ(AS_Yonetim::musicOnOff, 0) << "the game-over panel holds the music";
    ASSERT_TRUE(AS_Yonetim::muzikdurdubool);
    const int gameOvers = AS_Yonetim::goversayi;
    ads().forget();
    adLog();

    tap("revAdsB");
    int n = 0;
    while (!board().blyansonbaslatbool && n < 400) {
        EXPECT_TRUE(OyunYonet::shown(screen().panelGameOver)) << "frame " << n;
        frames(1);
        ++n;
    }
    // The reward came five seconds after the click (the tap's last frame), and the same
    // frame's step revived.
    EXPECT_EQ(n, kCountdownFrames);
    EXPECT_TRUE(adShowing()) << "the ad is still on screen";
    EXPECT_TRUE(adLog().empty()) << "no close yet";
    EXPECT_FALSE(OyunYonet::shown(screen().panelGameOver));
    EXPECT_FALSE(OyunYonet::sonAcikPanelAcik);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_FALSE(AS_Yonetim::muzikdurdubool);
    EXPECT_EQ(store().getInt(keys::musiconoff.name), 1);
    EXPECT_FALSE(KoordKontrol::gameoverbool);
    EXPECT_EQ(AS_Yonetim::goversayi, gameOvers);
    EXPECT_EQ(ads().of(ad_units::kDevam), std::vector<std::string>{"4 show"})
        << "the reward replaces nothing";

    untilClosed();
    EXPECT_EQ(adLog(), std::vector<std::string>{"closed"});
    EXPECT_EQ(ads().of(ad_units::kDevam, "create"), std::vector<std::string>{"5 create"});
    EXPECT_EQ(ads().of(ad_units::kDevam, "destroy"), std::vector<std::string>{"4 destroy"})
        << "the closed object goes with its replacement";

    // The blink runs out, the three lowest rows are gone and play resumes.
    runUntilStill();
    frames(90);
    EXPECT_FALSE(board().blyansonbaslatbool);
    EXPECT_TRUE(board().boardTouch());
    EXPECT_TRUE(unlocked());
    for (const auto& b : boardView()) EXPECT_GE(b.y, 0.0f) << b.tag;
}

TEST_F(ReviveAd, ClosedBeforeItsRewardItLeavesTheGameOverPanelAsItWas) {
    startGameOver();
    frames(kLoadFrames);
    setOutcome(engine::AdOutcome::Close);
    tap("revAdsB");
    untilClosed();
    frames(2);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"panelGameOver"});
    EXPECT_TRUE(KoordKontrol::gameoverbool);
    EXPECT_FALSE(board().blyansonbaslatbool);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0) << "still held";
    frames(kLoadFrames);
    tap("revAdsB");
    EXPECT_TRUE(adShowing()) << "the replacement is offered";
}

}  // namespace
}  // namespace ads_test
