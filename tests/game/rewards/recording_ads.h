#pragma once
// The ad network of the placement tests: the simulated one, with every call the game makes on an
// ad object written down (which object, what, in which frame), so a test reads the cycle itself:
// what was made, subscribed, loaded, shown and destroyed, and in what order.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads_simulated.h"
#include "engine/runtime.h"
#include "game/rewards/simulated_ads.h"

namespace ads_test {

struct AdCall {
    int ad;  // in order of creation, from 1
    std::string unit;
    std::string what;  // create, subscribe failed / reward / closed, load, show, destroy
    uint64_t frame;    // the runtime's frame count at the call
};
using AdCalls = std::vector<AdCall>;

class RecordingAd : public engine::RewardedAd {
  public:
    RecordingAd(std::shared_ptr<engine::RewardedAd> inner, int id, std::string unit,
                std::shared_ptr<AdCalls> calls, engine::Runtime& rt)
        : inner_(std::move(inner)),
          id_(id),
          unit_(std::move(unit)),
          calls_(std::move(calls)),
          rt_(rt) {}

    void subscribe(engine::AdEvent event, Handler handler) override {
        const char* name = event == engine::AdEvent::FailedToShow   ? "failed"
                           : event == engine::AdEvent::EarnedReward ? "reward"
                                                                    : "closed";
        note(std::string("subscribe ") + name);
        inner_->subscribe(event, std::move(handler));
    }
    void load(const engine::AdRequest& request) override {
        note("load");
        inner_->load(request);
    }
    bool isLoaded() const override { return inner_->isLoaded(); }
    void show() override {
        note("show");
        inner_->show();
    }
    void destroy() override {
        note("destroy");
        inner_->destroy();
    }
    void note(const std::string& what) {
        calls_->push_back({id_, unit_, what, rt_.time().frameCount()});
    }

  private:
    std::shared_ptr<engine::RewardedAd> inner_;
    int id_;
    std::string unit_;
    std::shared_ptr<AdCalls> calls_;
    engine::Runtime& rt_;
};

class RecordingAds : public engine::AdNetwork {
  public:
    explicit RecordingAds(engine::Runtime& rt, engine::SimulatedAdTiming timing = {})
        : inner(rt, engine::AdOutcome::Reward, rewards::houseAd(), timing), rt_(rt) {}

    std::shared_ptr<engine::RewardedAd> createRewardedAd(const std::string& unit) override {
        auto ad =
            std::make_shared<RecordingAd>(inner.createRewardedAd(unit), next_++, unit, calls, rt_);
        ad->note("create");
        return ad;
    }
    void frame() override { inner.frame(); }
    void processStart() override {
        inner.processStart();
        calls->clear();
        next_ = 1;
    }

    // The calls on one unit's objects, as "3 load": the object's number, then the call.
    std::vector<std::string> of(const std::string& unit, const char* what = nullptr) const {
        std::vector<std::string> out;
        for (const AdCall& c : *calls)
            if (c.unit == unit && (!what || c.what == what))
                out.push_back(std::to_string(c.ad) + " " + c.what);
        return out;
    }
    // The frames at which one unit's objects were asked to load.
    std::vector<uint64_t> loadFrames(const std::string& unit) const {
        std::vector<uint64_t> out;
        for (const AdCall& c : *calls)
            if (c.unit == unit && c.what == "load") out.push_back(c.frame);
        return out;
    }
    void forget() { calls->clear(); }

    engine::SimulatedAdNetwork inner;
    std::shared_ptr<AdCalls> calls = std::make_shared<AdCalls>();

  private:
    engine::Runtime& rt_;
    int next_ = 1;
};

// Puts a recording network in place; the runtime owns it.
inline RecordingAds& installRecordingAds(engine::Runtime& rt,
                                         engine::SimulatedAdTiming timing = {}) {
    auto ads = std::make_unique<RecordingAds>(rt, timing);
    RecordingAds& ref = *ads;
    rt.setAdNetwork(std::move(ads));
    return ref;
}

}  // namespace ads_test
