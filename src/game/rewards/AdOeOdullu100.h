#pragma once
#include "engine/object.h"
#include "game/rewards/RewardedAdCycle.h"

// The game screen's +100 diamonds by a rewarded ad, offered by the +100 button and by the
// no-diamonds panel. Its callbacks only raise flags; the frame step does the work.
class AdOeOdullu100 : public RewardedAdCycle {
  public:
    static constexpr float kOdul = 100;

    AdOeOdullu100();

    // --- Scene references.
    engine::ObjectRef panelTapContAd100, panelNoDiamondAd100, oyunAlaniAd100;

    void HandleUserEarnedReward() override;
    void HandleRewardedAdClosed() override;

  protected:
    void VGostermedenOnce() override;
    void VReklamYok() override;
    // The close first (panels, a replacement), then the reward (panels, the diamonds, the
    // current object destroyed, another replacement).
    void VKareAdimi() override;

  private:
    bool rekkapatbool = false;     // the ad has closed
    bool odulalsonrabool = false;  // a reward has arrived
};
