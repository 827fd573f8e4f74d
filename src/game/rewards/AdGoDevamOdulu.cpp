/*
 * Revives the player after a rewarded ad, in two stages joined by odulalsonrabool. The reward
 * callback only raises the flag, and the next VKareAdimi does the work; closing the ad just loads
 * another and logs, so an ad closed without a reward revives nothing.
 */
#include "game/rewards/AdGoDevamOdulu.h"

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/KisaMesaj.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/rewards/ad_units.h"

AdGoDevamOdulu::AdGoDevamOdulu() : RewardedAdCycle(ad_units::kDevam) {}

void AdGoDevamOdulu::VReklamYok() {
    // The revive touched nothing before it looked at its ad: the game-over panel stays.
    if (OyunYonet* oy = OyunYonet::instance) oy->VKisaMesaj(kReklamYokMetni);
}

void AdGoDevamOdulu::HandleUserEarnedReward() {
    odulalsonrabool = true;
}

void AdGoDevamOdulu::HandleRewardedAdClosed() {
    CreateAndLoadRewardedAd();
    VKapandiYaz();
}

void AdGoDevamOdulu::VKareAdimi() {
    if (!odulalsonrabool) return;
    OyunYonet::show(panelGameOverAdRev, false);
    OyunYonet::sonAcikPanelAcik = false;
    AS_Yonetim::musicRestore(rt().prefs());
    // Lowered in the same step, so one reward starts one revive and not one per frame.
    odulalsonrabool = false;
    if (KoordKontrol* kk = KoordKontrol::instance) kk->VRevive3blok();
}
