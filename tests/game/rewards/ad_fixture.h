#pragma once
// The game screen with its ad placements on the recording ad network: the panels' fixture (taps,
// the three starting situations) plus the network's outcome, its overlay and the ad log lines.
#include <string>
#include <vector>

#include "engine/ads_overlay.h"
#include "game/gamescreen/panel_fixture.h"
#include "game/rewards/RewardedAdCycle.h"
#include "game/rewards/ad_units.h"
#include "game/rewards/recording_ads.h"
#include "game/scenes/ad_offers.h"

namespace ads_test {

inline constexpr int kLoadFrames = 60;        // an ad loads in a second
inline constexpr int kCountdownFrames = 300;  // and pays after five

class AdFixture : public panel_test::PanelFixture {
  protected:
    void beforeStart() override { ads_ = &installRecordingAds(*rt, timing); }

    RecordingAds& ads() { return *ads_; }
    void setOutcome(engine::AdOutcome o) { ads_->inner.setOutcome(o); }
    bool adShowing() { return ads_->inner.showing(); }
    engine::Object* overlay() { return rt->find(engine::ad_overlay::kName); }

    template <class Placement>
    Placement& placement(const char* name) {
        return *rt->find(name)->behaviour<Placement>();
    }

    // Frames until the ad on screen has closed (and one more, for a frame step to act on what
    // arrived in its last frame); how many ran.
    int untilClosed(int limit = 1000) {
        int n = 0;
        while (adShowing() && n < limit) {
            frames(1);
            ++n;
        }
        EXPECT_LT(n, limit) << "the ad never closed";
        return n;
    }

    // The two messages of the ads, in the order logged since the last call.
    std::vector<std::string> adLog() {
        std::vector<std::string> out;
        for (const std::string& line : rt->log().drain())
            if (line == RewardedAdCycle::kGosterilemediMetni ||
                line == RewardedAdCycle::kKapandiMetni)
                out.push_back(line == RewardedAdCycle::kKapandiMetni ? "closed" : "failed");
        return out;
    }

    engine::SimulatedAdTiming timing;  // a test that wants others sets them and starts again

  private:
    RecordingAds* ads_ = nullptr;
};

}  // namespace ads_test
