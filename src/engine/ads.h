#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

// An ad request with no options: all the game ever asks for.
struct AdRequest {};

// What a rewarded ad reports back.
enum class AdEvent {
    FailedToShow,
    // Only once the viewer has earned the reward.
    EarnedReward,
    // When the ad is dismissed, rewarded or not.
    Closed,
};

// One rewarded video ad of the ad network, made for one ad unit. Its events never run inside the
// call that caused them: the network hands them to the main thread through Runtime::post, so a
// handler runs between frames, before the behaviours' frame steps.
class RewardedAd {
  public:
    using Handler = std::function<void()>;
    virtual ~RewardedAd() = default;

    // Handlers of one event run in the order they subscribed. A handler may run after the scene
    // of its subscriber is gone (a showing outlives a load), so one that touches scene objects
    // reaches them through handles.
    virtual void subscribe(AdEvent event, Handler handler) = 0;
    // Starts fetching an ad; the outcome is only ever seen through isLoaded().
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the loaded ad; does nothing when none is loaded.
    virtual void show() = 0;
    // Lets go of the ad: it is no longer loaded and cannot be shown. A showing already under way
    // plays out and still reports its reward and its close, which the game counts on after it
    // destroys a rewarded ad from inside its reward.
    virtual void destroy() = 0;
};

// The ad network: the maker of rewarded ads.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    // Once a frame, after the input and before the posted callbacks run: a network that plays
    // its ads inside the window moves them on here, so what it posts arrives in the same frame.
    virtual void frame() {}
    // A process starts (again): the ads of the one before are gone, a showing one included,
    // and none of them reports anything more.
    virtual void processStart() {}
};

// The network of a build without ads: every ad stays unloaded, so a show request does nothing
// and no event ever arrives, as on a device that cannot fetch an ad.
class NoAdNetwork : public AdNetwork {
  public:
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) override;
};

}  // namespace engine
