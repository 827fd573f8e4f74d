#pragma once
#include "engine/object.h"
#include "game/rewards/RewardedAdCycle.h"

// The revive by a rewarded ad on the game-over panel. The reward only raises a flag; the next
// frame step closes the panel, brings the held music back and starts the revive, whether or not
// the ad has closed yet.
class AdGoDevamOdulu : public RewardedAdCycle {
  public:
    AdGoDevamOdulu();

    // --- Scene references.
    engine::ObjectRef panelGameOverAdRev;

    void HandleUserEarnedReward() override;
    // A replacement, then the log: the object is not replaced at the reward.
    void HandleRewardedAdClosed() override;

  protected:
    void VReklamYok() override;
    void VKareAdimi() override;

  private:
    bool odulalsonrabool = false;  // a reward has arrived
};
