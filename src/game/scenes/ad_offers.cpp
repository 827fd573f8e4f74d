#include "game/scenes/ad_offers.h"

#include "engine/object.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/rewards/AdAsOdullu.h"
#include "game/rewards/AdGoDevamOdulu.h"
#include "game/rewards/AdOeClaimx3Odullu.h"
#include "game/rewards/AdOeOdullu100.h"
#include "game/rewards/AdOeShowNextOdullu.h"
#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using engine::AnimProperty;
using engine::Object;
using engine::Vec3;
using namespace scene_kit;

// A "+100" with a gem that pops where it starts, then flies along the key frames of its x and y
// (local, in seconds), shrinking as it goes. Showing it starts the flight.
Object& flyIn(Object& parent, const std::string& name, Vec3 home, std::vector<engine::KeyFrame> xs,
              std::vector<engine::KeyFrame> ys) {
    Object& fly = node(parent, name, home);
    icon(fly, name + "Gem", {-80, 0, 0}, 54, "gem", kGem);
    label(fly, name + "Text", {34, 0, 0}, "+100", 50, kWhite, {150, 62});
    auto& a = fly.addAnimator();
    const float length = xs.empty() ? 0 : xs.back().time;
    a.clips.push_back(clip(
        name + "Fly", length, false,
        {{AnimProperty::PositionX, std::move(xs)},
         {AnimProperty::PositionY, std::move(ys)},
         {AnimProperty::ScaleXY, {{0, 0.5f}, {0.12f, 1.35f}, {0.3f, 1.15f}, {0.95f, 0.55f}}}}));
    a.playOnShow = name + "Fly";
    fly.setActive(false);
    return fly;
}

template <class Placement>
Placement& placement(Object& canvas, const char* name) {
    return node(canvas, name, {0, 0, 0}).addBehaviour<Placement>();
}

}  // namespace

std::function<void()> offerAd(Object& scope, const std::string& name) {
    return [ref = scope.ref(), name] {
        if (Object* o = ref ? ref->find(name) : nullptr)
            if (auto* p = o->behaviour<RewardedAdCycle>()) p->OdulluReklamGoster();
    };
}

void buildGameScreenAds(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    // From over the board, clear of the tap-to-continue card under it, up over the balance, top
    // right: above local y 613 it lands. Its last stretch is the line from (0.25 s, 160) to
    // (0.95 s, 624), so it lands on the frame it always did.
    constexpr Vec3 kHome{0, 300, 0};
    const float x = m.elmastext ? m.elmastext->worldPosition().x : 252;
    m.odul100Anim = &flyIn(
        canvas, "odul100Anim", kHome, {{0, 0}, {0.25f, 0}, {0.95f, x}},
        {{0, kHome.y}, {0.25f, kHome.y + 40}, {0.9f, 160 + 464 * 0.65f / 0.7f}, {0.95f, 624}});

    auto& plus = placement<AdOeOdullu100>(canvas, kAdOeOdullu100);
    plus.panelTapContAd100 = m.panelTapToContinue;
    plus.panelNoDiamondAd100 = m.panelNoDiamond;
    plus.oyunAlaniAd100 = m.oyunalani;

    auto& next = placement<AdOeShowNextOdullu>(canvas, kAdOeShowNextOdullu);
    next.panelTapContAdSnext = m.panelTapToContinue;
    next.panelNoDiamondAdSnext = m.panelNoDiamond;
    next.oyunAlaniAdSnext = m.oyunalani;
    next.showNextGemBAdSnext = m.showNextGemB;
    next.showNextAdsBSnext = m.showNextAdsB;

    auto& x3 = placement<AdOeClaimx3Odullu>(canvas, kAdOeClaimx3Odullu);
    x3.oyunAlaniAdClaimx3 = m.oyunalani;
    x3.butonlarAdClaimx3 = &h.object();

    placement<AdGoDevamOdulu>(canvas, kAdGoDevamOdulu).panelGameOverAdRev = m.panelGameOver;
}

void buildMainScreenAd(Object& canvas, AS_Yonetim& m, Object& notice) {
    // Hung where the balance label is, so local y 0 is the balance: from the middle of the screen
    // up onto it, landing once above local y −12.
    Object& onto = node(canvas, "odul100Cer", {0, 0, 0});
    if (Object* balance = m.asElmasText.get()) onto.setWorldPosition(balance->worldPosition());
    // It pops under the balance, clear of the +100 button and the title, and rises onto it; its
    // last stretch is the line it always ended on, so it lands on the frame it always did.
    const Vec3 home{0, -140, 0};
    const float start = 110 - onto.localPosition.y + 16;  // where that line began
    Object& fly = flyIn(
        onto, "odul100Anim", home, {{0, 0}, {0.25f, 0}, {0.95f, 0}},
        {{0, home.y}, {0.25f, home.y + 16}, {0.9f, start - start * 0.65f / 0.7f}, {0.95f, 0}});

    auto& ad = placement<AdAsOdullu>(canvas, kAdAsOdullu);
    ad.odul100Anim = &fly;
    ad.asElmasTexTT = m.asElmasText;
    ad.bildirim = &notice;
}

}  // namespace game
