// The rewarded-ad network of a build without ads, and how a frontend puts its own in place.
#include "engine/ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"

namespace {

// Each test gets a runtime of its own, already started on an empty scene, so frames can be run and
// the ad network swapped without touching another test.
class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.registerScene("a", [](engine::Runtime&, engine::Object&) {});
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // runtime that did not start.
        ASSERT_TRUE(rt.start("a", error)) << error;
    }
    // Time moves only through these calls, a sixtieth of a second each: frames(600) is the ten
    // seconds the first test waits.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    }
    static engine::Runtime::Options inMemory() {
        engine::Runtime::Options o;
        o.memoryStore = true;
        return o;
    }
    engine::Runtime rt{inMemory()};
};

TEST_F(AdsTest, WithoutAnAdNetworkAnAdNeverLoadsAndShowingItReportsNothing) {
    ASSERT_NE(dynamic_cast<engine::NoAdNetwork*>(&rt.ads()), nullptr) << "the default network";
    std::shared_ptr<engine::RewardedAd> ad = rt.ads().createRewardedAd("unit");
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->subscribe(engine::AdEvent::FailedToShow, [&] { events.push_back("failed"); });
    ad->subscribe(engine::AdEvent::EarnedReward, [&] { events.push_back("reward"); });
    ad->subscribe(engine::AdEvent::Closed, [&] { events.push_back("closed"); });
    ad->load(engine::AdRequest{});
    frames(600);
    EXPECT_FALSE(ad->isLoaded()) << "ten seconds on";
    ad->show();
    frames(2);
    // Showing a destroyed ad has to be as quiet as showing one that never loaded, which is why the
    // two frames are run again before the events are checked.
    ad->destroy();
    ad->show();
    frames(2);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(events.empty()) << "not even a failure to show";
}

TEST_F(AdsTest, AFrontendsNetworkTakesThePlaceOfTheDefaultAndNoneBringsItBack) {
    struct CountingNetwork : engine::AdNetwork {
        // Points at the test's own counter, because the network itself is moved into the runtime
        // and the test's pointer is null from then on.
        int* made;
        std::shared_ptr<engine::RewardedAd> createRewardedAd(const std::string& unit) override {
            ++*made;
            return engine::NoAdNetwork().createRewardedAd(unit);
        }
    };
    int made = 0;
    auto network = std::make_unique<CountingNetwork>();
    network->made = &made;
    rt.setAdNetwork(std::move(network));
    rt.ads().createRewardedAd("unit");
    EXPECT_EQ(made, 1);
    // Null asks for the default network back; it does not leave the runtime without one, so
    // rt.ads() can be used straight afterwards.
    rt.setAdNetwork(nullptr);
    EXPECT_NE(dynamic_cast<engine::NoAdNetwork*>(&rt.ads()), nullptr);
}

}  // namespace
