/*
 * Grants diamonds for a rewarded ad and plays a fly-in for them. The reward callback adds the
 * diamonds at once and raises odul100animoynat; VKareAdimi then shows the object, waits for it to
 * land and puts it back. Stopping the animation therefore cannot cost the player the reward.
 */
#include "game/rewards/AdAsOdullu.h"

#include "engine/runtime.h"
#include "game/gamescreen/KisaMesaj.h"
#include "game/mainscreen/AS_Notice.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/rewards/ad_units.h"

AdAsOdullu::AdAsOdullu() : RewardedAdCycle(ad_units::kOdul100) {}

void AdAsOdullu::start() {
    if (engine::Object* o = odul100Anim.get()) {
        // Taken before any fly-in has moved the object, as this is the pose each landing restores.
        adodulPos = o->worldPosition();
        adodulScale = o->localScale;
    }
    odul100animoynat = false;
    RewardedAdCycle::start();
}

void AdAsOdullu::VReklamYok() {
    if (engine::Object* o = bildirim.get())
        if (auto* n = o->behaviour<AS_Notice>()) n->show(kReklamYokMetni);
}

void AdAsOdullu::HandleUserEarnedReward() {
    odul100animoynat = true;
    AS_Yonetim::addDiamonds(rt(), kOdul, false);
    VReklamiYokEt();
    CreateAndLoadRewardedAd();
}

void AdAsOdullu::HandleRewardedAdClosed() {
    VKapandiYaz();
    CreateAndLoadRewardedAd();
}

void AdAsOdullu::VKareAdimi() {
    if (!odul100animoynat) return;
    engine::Object* o = odul100Anim.get();
    if (!o) return;
    // Shown, it plays its own rise (scene data).
    o->setActive(true);
    // At a local y of -12 the rise goes on; at -11.9 it has landed.
    if (o->localPosition.y > kInisY) {
        o->setActive(false);
        o->setWorldPosition(adodulPos);
        o->localScale = adodulScale;
        odul100animoynat = false;
        // asElmasTexTT is the screen's balance label, which the one diamond path refreshes.
        AS_Yonetim::showDiamonds(rt());
    }
}
