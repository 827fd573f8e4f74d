// The main screen's free +100: granted and stored inside the ad's reward, shown on the balance
// only when the fly-in lands above local y −12; two replacements per showing; and a process
// started again during an ad is a fresh one.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ads_overlay.h"
#include "game/mainscreen/main_screen_fixture.h"
#include "game/persistence/keys.h"
#include "game/rewards/AdAsOdullu.h"
#include "game/rewards/AdOeOdullu100.h"
#include "game/rewards/ad_units.h"
#include "game/rewards/recording_ads.h"
#include "game/scenes/ad_offers.h"
#include "game/summary/summary.h"

namespace ads_test {
namespace {

constexpr int kLoadFrames = 60, kCountdownFrames = 300;

class MainScreenAd : public main_screen_test::MainScreenFixture {
  protected:
    void beforeStart() override { ads_ = &installRecordingAds(*rt); }
    RecordingAds& ads() { return *ads_; }
    AdAsOdullu& offer() { return *rt->find(game::kAdAsOdullu)->behaviour<AdAsOdullu>(); }
    engine::Object& flyIn() { return *offer().odul100Anim.get(); }

  private:
    RecordingAds* ads_ = nullptr;
};

TEST_F(MainScreenAd, TheDiamondsAreStoredAtTheRewardAndShownWhenTheFlyInLands) {
    EXPECT_EQ(offer().adUnitId, ad_units::kOdul100) << "the +100 unit both screens share";
    frames(kLoadFrames);
    const engine::Vec3 home = flyIn().worldPosition();
    ads().forget();
    tap("free100AdB");
    ASSERT_TRUE(ads().inner.showing());
    EXPECT_FALSE(shown("asNotice"));
    frames(kCountdownFrames - 1);
    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    frames(1);  // the reward arrives
    EXPECT_EQ(AS_Yonetim::elmasrak, 600.0f);
    EXPECT_EQ(rt->prefs().getFloat(keys::elmasrak.name), 600.0f) << "stored at once";
    EXPECT_EQ(text("asElmasText"), "500");

    // Every frame until it lands: the label waits while the fly-in rises.
    std::vector<float> ys;  // where it stood before each frame
    while (AS_Yonetim::instance && text("asElmasText") == "500" && ys.size() < 120) {
        ys.push_back(flyIn().localPosition.y);
        frames(1);
    }
    ASSERT_LT(ys.size(), 120u) << "never landed";
    ASSERT_GE(ys.size(), 2u);
    // Landed on the first frame that found it above −12, and only then.
    EXPECT_GT(ys.back(), AdAsOdullu::kInisY);
    EXPECT_LE(ys[ys.size() - 2], AdAsOdullu::kInisY);
    EXPECT_TRUE(std::is_sorted(ys.begin() + 1, ys.end())) << "upward all the way";
    EXPECT_EQ(text("asElmasText"), "600");
    EXPECT_EQ(flyIn().worldPosition(), home);
    EXPECT_FALSE(flyIn().activeSelf());

    // One replacement at the reward (the shown object destroyed first), one at the close.
    EXPECT_EQ(ads().of(ad_units::kOdul100, "create"),
              (std::vector<std::string>{"2 create", "3 create"}));
    EXPECT_EQ(ads().of(ad_units::kOdul100, "destroy"),
              (std::vector<std::string>{"1 destroy", "2 destroy"}));
    frames(kLoadFrames);
    tap("free100AdB");
    EXPECT_TRUE(ads().inner.showing()) << "offered again";
}

TEST_F(MainScreenAd, BothPlus100OffersShareTheirUnit) {
    rt->prefs().setInt(keys::ilkoyun.name, 1);
    tap("playB");
    ASSERT_EQ(rt->sceneName(), "Oyun_Ekrani");
    auto* game = rt->find(game::kAdOeOdullu100)->behaviour<AdOeOdullu100>();
    EXPECT_EQ(game->adUnitId, ad_units::kOdul100);
}

TEST_F(MainScreenAd, AProcessStartedAgainDuringAnAdIsAFreshOne) {
    frames(kLoadFrames);
    tap("free100AdB");
    frames(kCountdownFrames / 2);
    rt->stop();
    std::string error;
    ASSERT_TRUE(rt->start(game::firstScene(), error)) << error;
    const nlohmann::json restarted = game::stateSummary(*rt);
    const auto restartedAds = ads().of(ad_units::kOdul100);
    EXPECT_FALSE(ads().inner.showing());
    EXPECT_EQ(rt->find(engine::ad_overlay::kName), nullptr);
    frames(kCountdownFrames);
    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f) << "the old showing pays nothing";

    startProcess();  // a brand-new process on the same data folder
    EXPECT_EQ(game::stateSummary(*rt), restarted);
    EXPECT_EQ(ads().of(ad_units::kOdul100), restartedAds);
}

}  // namespace
}  // namespace ads_test
