/*
 * Grants 100 diamonds for a rewarded ad. The callbacks may arrive at any point of a frame, so each
 * leaves a flag that the next VKareAdimi consumes; if both are up, one step handles the close and
 * then the reward.
 */
#include "game/rewards/AdOeOdullu100.h"

#include "engine/runtime.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/rewards/ad_units.h"
#include "game/rewards/game_screen_offers.h"

AdOeOdullu100::AdOeOdullu100() : RewardedAdCycle(ad_units::kOdul100) {}

void AdOeOdullu100::VGostermedenOnce() {
    oe_reklam::dokunmaKapat(oyunAlaniAd100);
}

void AdOeOdullu100::VReklamYok() {
    oe_reklam::tahtayiGeriVer();
}

void AdOeOdullu100::HandleUserEarnedReward() {
    odulalsonrabool = true;
}

void AdOeOdullu100::HandleRewardedAdClosed() {
    rekkapatbool = true;
    VKapandiYaz();
}

void AdOeOdullu100::VKareAdimi() {
    if (rekkapatbool) {
        oe_reklam::panelleriKapat(panelNoDiamondAd100, panelTapContAd100);
        CreateAndLoadRewardedAd();
        rekkapatbool = false;
    }
    if (odulalsonrabool) {
        oe_reklam::panelleriKapat(panelNoDiamondAd100, panelTapContAd100);
        // Stored at once; the label follows when the +100 fly-in lands.
        AS_Yonetim::addDiamonds(rt(), kOdul, false);
        OyunYonet::odul100animoynat = true;
        // Marks the current object destroyed, so the replacement call below does not destroy it a
        // second time.
        VReklamiYokEt();
        CreateAndLoadRewardedAd();
        odulalsonrabool = false;
    }
}
