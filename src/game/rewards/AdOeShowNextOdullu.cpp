/*
 * Turns the next-block preview on once a rewarded ad pays out. The show request first switches the
 * play area's touch off; a missing or failed ad gives the board back through VReklamYok, while a
 * close or a reward waits as a flag for the frame step. Either flag ends with a fresh ad loading.
 */
#include "game/rewards/AdOeShowNextOdullu.h"

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"
#include "game/rewards/ad_units.h"
#include "game/rewards/game_screen_offers.h"

AdOeShowNextOdullu::AdOeShowNextOdullu() : RewardedAdCycle(ad_units::kShowNext) {}

void AdOeShowNextOdullu::VGostermedenOnce() {
    oe_reklam::dokunmaKapat(oyunAlaniAdSnext);
}

void AdOeShowNextOdullu::VReklamYok() {
    oe_reklam::tahtayiGeriVer();
}

void AdOeShowNextOdullu::HandleUserEarnedReward() {
    odulalsonrabool = true;
}

void AdOeShowNextOdullu::HandleRewardedAdClosed() {
    rekkapatbool = true;
    VKapandiYaz();
}

void AdOeShowNextOdullu::VKareAdimi() {
    if (rekkapatbool) {
        oe_reklam::panelleriKapat(panelNoDiamondAdSnext, panelTapContAdSnext);
        CreateAndLoadRewardedAd();
        rekkapatbool = false;
    }
    if (odulalsonrabool) {
        oe_reklam::panelleriKapat(panelNoDiamondAdSnext, panelTapContAdSnext);
        // On for every next block until a new game, as when it is bought.
        AS_Yonetim::shownextblock = 1;
        // Written to the preferences together with the static, so the stored value and the running
        // one agree.
        rt().prefs().setInt(keys::shownextblock.name, 1);
        OyunYonet::show(KoordKontrol::sonrakiblokumuz, true);
        OyunYonet::show(showNextGemBAdSnext, false);
        OyunYonet::show(showNextAdsBSnext, false);
        // Must come before the replacement, which skips destroying an object already marked.
        VReklamiYokEt();
        CreateAndLoadRewardedAd();
        odulalsonrabool = false;
    }
}
