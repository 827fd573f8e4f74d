#include "game/rewards/RewardedAdCycle.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/runtime.h"

namespace {

// A whole number of fixed steps meets a deadline the float sum of the steps falls a hair short of.
constexpr float kPay = 1e-4f;

}  // namespace

void RewardedAdCycle::start() {
    rewardedAd = VReklamYap(true);
    mevcutYokEdildi = false;
    VDenemeyiKur();
}

RewardedAdCycle::Ad RewardedAdCycle::VReklamYap(bool ilk) {
    Ad ad = rt().ads().createRewardedAd(adUnitId);
    if (!ad) return nullptr;
    // The handlers reach the placement through its handle and know which object spoke: an ad
    // may report after its screen is gone, and one replaced while on screen still reports.
    auto handler = [ref = object().ref(), weak = std::weak_ptr(ad)](Olay olay) {
        return [ref, weak, olay] {
            if (ref)
                if (auto* c = ref->behaviour<RewardedAdCycle>()) c->VOlay(olay, weak);
        };
    };
    if (ilk) ad->subscribe(engine::AdEvent::FailedToShow, handler(Olay::Gosterilemedi));
    ad->subscribe(engine::AdEvent::EarnedReward, handler(Olay::Odul));
    ad->subscribe(engine::AdEvent::Closed, handler(Olay::Kapandi));
    ad->subscribe(engine::AdEvent::FailedToShow, handler(Olay::GeriVer));
    ad->load(engine::AdRequest{});
    return ad;
}

void RewardedAdCycle::VOlay(Olay olay, const std::weak_ptr<engine::RewardedAd>& ad) {
    switch (olay) {
        case Olay::Gosterilemedi:
            HandleRewardedAdFailedToShow();
            break;
        case Olay::Odul:
            HandleUserEarnedReward();
            break;
        case Olay::Kapandi:
            VGosterimBitti(ad);
            HandleRewardedAdClosed();
            break;
        case Olay::GeriVer:
            VGosterimBitti(ad);
            VReklamYok();
            break;
    }
}

void RewardedAdCycle::OdulluReklamGoster() {
    VGostermedenOnce();
    if (rewardedAd && rewardedAd->isLoaded()) {
        gosterilenler.push_back(rewardedAd);
        rewardedAd->show();
        return;
    }
    VReklamYok();
}

void RewardedAdCycle::CreateAndLoadRewardedAd() {
    Ad eski = std::move(rewardedAd);
    const bool eskiYokEdildi = mevcutYokEdildi;
    rewardedAd = VReklamYap(false);
    mevcutYokEdildi = false;
    VDenemeyiKur();
    // One the reward step destroyed already is not destroyed twice.
    if (!eski || eskiYokEdildi) return;
    if (gosterimde(eski))
        kapanincaYokEt.push_back(std::move(eski));
    else
        eski->destroy();
}

void RewardedAdCycle::HandleRewardedAdFailedToShow() {
    rt().log().info(kGosterilemediMetni);
}

void RewardedAdCycle::VReklamiYokEt() {
    if (rewardedAd && !mevcutYokEdildi) rewardedAd->destroy();
    mevcutYokEdildi = true;
}

void RewardedAdCycle::VKapandiYaz() {
    rt().log().info(kKapandiMetni);
}

void RewardedAdCycle::VGosterimBitti(const std::weak_ptr<engine::RewardedAd>& ad) {
    const Ad biten = ad.lock();
    std::erase_if(gosterilenler, [&](const std::weak_ptr<engine::RewardedAd>& w) {
        return w.expired() || w.lock() == biten;
    });
    auto it = std::find(kapanincaYokEt.begin(), kapanincaYokEt.end(), biten);
    if (biten && it != kapanincaYokEt.end()) {
        biten->destroy();
        kapanincaYokEt.erase(it);
    }
}

bool RewardedAdCycle::gosterimde(const Ad& ad) const {
    return std::any_of(gosterilenler.begin(), gosterilenler.end(),
                       [&](const std::weak_ptr<engine::RewardedAd>& w) { return w.lock() == ad; });
}

void RewardedAdCycle::VDenemeyiKur() {
    denemeZamani = rt().time().time() + kIlkBekleme;
    bekleme = kIlkBekleme * 2;
}

void RewardedAdCycle::update() {
    if (rewardedAd) {
        const float now = rt().time().time();
        if (rewardedAd->isLoaded() || gosterimde(rewardedAd)) {
            // Loaded, or on screen: once it is used up (by a showing that failed) the next try
            // comes as soon as after a load.
            VDenemeyiKur();
        } else if (now + kPay >= denemeZamani) {
            rewardedAd->load(engine::AdRequest{});
            denemeZamani = now + bekleme;
            bekleme = std::min(bekleme * 2, kEnUzunBekleme);
        }
    }
    VKareAdimi();
}
