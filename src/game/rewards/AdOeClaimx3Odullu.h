#pragma once
#include "engine/object.h"
#include "game/rewards/RewardedAdCycle.h"

// The x3 claim's rewarded ad on the milestone panel: the x3 button runs the claim with "claimx3"
// (which triples the reward and holds its fly-in back), then this show request. The reward starts
// the claim fly-in inside the callback. An ad that cannot show or closes before its reward does
// not cost the milestone: the plain reward flies in instead.
class AdOeClaimx3Odullu : public RewardedAdCycle {
  public:
    AdOeClaimx3Odullu();

    // --- Scene references: the play area, and the game screen's button handlers, whose x3 claim
    // waits for this ad.
    engine::ObjectRef oyunAlaniAdClaimx3;
    engine::ObjectRef butonlarAdClaimx3;

    // The tripled reward flies in, once for the claim that waits; the object goes, a replacement
    // comes.
    void HandleUserEarnedReward() override;
    // A replacement; a claim still waiting gets the plain reward.
    void HandleRewardedAdClosed() override;

  protected:
    void VGostermedenOnce() override;
    void VReklamYok() override;

  private:
    void VOdulsuz();
};
