#pragma once
#include "engine/object.h"
#include "engine/vec.h"
#include "game/rewards/RewardedAdCycle.h"

// The main screen's free +100 diamonds by a rewarded ad. The reward is granted and stored inside
// the callback; the frame step plays the +100 fly-in, and the balance label shows the new count
// when it lands.
class AdAsOdullu : public RewardedAdCycle {
  public:
    static constexpr float kOdul = 100;
    static constexpr float kInisY = -12;  // the fly-in lands once above this local y

    AdAsOdullu();

    // --- Scene references: the +100 fly-in, the balance label it refreshes, and the screen's
    // notice, which says so when there is no ad.
    engine::ObjectRef odul100Anim, asElmasTexTT, bildirim;

    void start() override;  // records the fly-in's home, then the cycle's start
    void HandleUserEarnedReward() override;
    void HandleRewardedAdClosed() override;

  protected:
    void VReklamYok() override;
    void VKareAdimi() override;  // the +100 fly-in

  private:
    bool odul100animoynat = false;  // the fly-in runs
    engine::Vec3 adodulPos, adodulScale{1, 1, 1};
};
