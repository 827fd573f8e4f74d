/*
 * Settles a waiting claim according to how its rewarded ad ends. OE_Butonlar holds the waiting
 * flag claimx3bekliyor: a reward clears it and starts the claim animation through OyunYonet, while
 * a missing ad or a close goes through VOdulsuz.
 */
#include "game/rewards/AdOeClaimx3Odullu.h"

#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/rewards/ad_units.h"
#include "game/rewards/game_screen_offers.h"

namespace {

OE_Butonlar* handlers(const engine::ObjectRef& ref) {
    // Null for an empty reference or an object without the behaviour; both callers test for it.
    return ref ? ref->behaviour<OE_Butonlar>() : nullptr;
}

}  // namespace

AdOeClaimx3Odullu::AdOeClaimx3Odullu() : RewardedAdCycle(ad_units::kClaimx3) {}

void AdOeClaimx3Odullu::VGostermedenOnce() {
    oe_reklam::dokunmaKapat(oyunAlaniAdClaimx3);
}

void AdOeClaimx3Odullu::VReklamYok() {
    VOdulsuz();
    oe_reklam::tahtayiGeriVer();
}

void AdOeClaimx3Odullu::VOdulsuz() {
    if (OE_Butonlar* h = handlers(butonlarAdClaimx3)) h->VClaimx3Odulsuz();
}

void AdOeClaimx3Odullu::HandleUserEarnedReward() {
    // Only a claim that waits: a second reward must not grant the milestone twice.
    if (OE_Butonlar* h = handlers(butonlarAdClaimx3); h && h->claimx3bekliyor) {
        h->claimx3bekliyor = false;
        OyunYonet::claimanimoynatbool = true;
    }
    VReklamiYokEt();
    CreateAndLoadRewardedAd();
}

void AdOeClaimx3Odullu::HandleRewardedAdClosed() {
    VKapandiYaz();
    CreateAndLoadRewardedAd();
    // Called at every close, rewarded or not; a reward that came first has already cleared
    // claimx3bekliyor.
    VOdulsuz();
}
