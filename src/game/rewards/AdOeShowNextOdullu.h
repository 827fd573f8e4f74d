#pragma once
#include "engine/object.h"
#include "game/rewards/RewardedAdCycle.h"

// The next-block preview by a rewarded ad, for the rest of the game: the unlock of the paid
// preview without its price. Its callbacks only raise flags; the frame step does the work.
class AdOeShowNextOdullu : public RewardedAdCycle {
  public:
    AdOeShowNextOdullu();

    // --- Scene references.
    engine::ObjectRef panelTapContAdSnext, panelNoDiamondAdSnext, oyunAlaniAdSnext;
    engine::ObjectRef showNextGemBAdSnext, showNextAdsBSnext;

    void HandleUserEarnedReward() override;
    void HandleRewardedAdClosed() override;

  protected:
    void VGostermedenOnce() override;
    void VReklamYok() override;
    // The close first, then the reward, as the +100 offer's.
    void VKareAdimi() override;

  private:
    bool rekkapatbool = false;
    bool odulalsonrabool = false;
};
