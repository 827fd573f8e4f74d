#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ads.h"
#include "engine/behaviour.h"

// The rewarded-ad cycle every ad placement follows: at start an ad object for the placement's ad
// unit, subscribed to failed-to-show, earned-reward and closed in that order, and loaded; the
// show request, which shows it only when it is loaded; replacements after use. The placements
// differ in what they do before showing, where they carry out the reward and what they close and
// open afterwards.
//
// Three things go beyond that cycle, so no offer can leave the player stuck:
// - a failed load is tried again after 2, 4, 8 … seconds of game time, at most a minute apart;
// - a show request that finds no ad loaded, or a showing that fails, gives back what the request
//   took and says "No ad available" (VReklamYok). A replacement is not subscribed to the handler
//   of failed-to-show, so its failure logs nothing; this give-back listens to it all the same;
// - a replacement destroys the object it replaces: at once, or at its close while it is still on
//   screen.
class RewardedAdCycle : public engine::Behaviour {
  public:
    using Ad = std::shared_ptr<engine::RewardedAd>;

    static constexpr const char* kGosterilemediMetni =
        "Ads cannot loading. Please check yous internet connection.";
    static constexpr const char* kKapandiMetni = "You will lose your reward.";
    static constexpr float kIlkBekleme = 2;  // seconds before a load is first tried again
    static constexpr float kEnUzunBekleme = 60;

    explicit RewardedAdCycle(std::string unit) : adUnitId(std::move(unit)) {}

    std::string adUnitId;  // the placement's ad unit setting
    Ad rewardedAd;         // the current ad object

    void start() override;   // the first ad object: made, subscribed, loaded
    void update() override;  // the load's retry, then the placement's own frame step

    // The show request, bound to the offering button.
    void OdulluReklamGoster();
    // A new object for the same unit, subscribed to the reward and the close only, loaded and
    // made the current one.
    void CreateAndLoadRewardedAd();
    // The handlers given to the ad network. Failed-to-show only logs: nothing is granted, closed
    // or replaced (the give-back listens to it on its own).
    void HandleRewardedAdFailedToShow();
    virtual void HandleUserEarnedReward() = 0;
    virtual void HandleRewardedAdClosed() = 0;

  protected:
    // Before the request looks at the ad: the game screen's offers switch the board off.
    virtual void VGostermedenOnce() {}
    // No ad to show, or it could not show: give back what VGostermedenOnce took, and say so.
    virtual void VReklamYok() = 0;
    // The placement's frame step, after the retry.
    virtual void VKareAdimi() {}
    // Lets go of the current ad object; a showing of it plays out.
    void VReklamiYokEt();
    void VKapandiYaz();  // the close's log line

  private:
    enum class Olay { Gosterilemedi, Odul, Kapandi, GeriVer };
    Ad VReklamYap(bool ilk);
    void VOlay(Olay olay, const std::weak_ptr<engine::RewardedAd>& ad);
    // The object's showing is over: one replaced while on screen goes now.
    void VGosterimBitti(const std::weak_ptr<engine::RewardedAd>& ad);
    bool gosterimde(const Ad& ad) const;
    void VDenemeyiKur();

    std::vector<std::weak_ptr<engine::RewardedAd>> gosterilenler;  // shown, not yet over
    std::vector<Ad> kapanincaYokEt;                                // replaced while on screen
    bool mevcutYokEdildi = false;  // the current object is destroyed already
    float denemeZamani = 0;        // game time of the next try of a load
    float bekleme = kIlkBekleme;   // the wait after that try
};
