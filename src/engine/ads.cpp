#include "engine/ads.h"

namespace engine {

namespace {

// An ad that never loads: nothing to show, so nothing to report.
class UnloadedAd : public RewardedAd {
  public:
    void subscribe(AdEvent, Handler) override {}
    void load(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
    void destroy() override {}
};

}  // namespace

std::shared_ptr<RewardedAd> NoAdNetwork::createRewardedAd(const std::string&) {
    return std::make_shared<UnloadedAd>();
}

}  // namespace engine
