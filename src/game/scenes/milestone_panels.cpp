// The milestone panels: the new highest block with its reward and the two claims, the three
// follow-ups that show which block values join or leave play, the tap-to-continue panel every
// claim ends on, and the claim fly-in that carries the reward up to the balance.
#include "engine/runtime.h"
#include "game/gamescreen/ClaimAmounts.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PanelTapToContinue.h"
#include "game/scenes/ad_offers.h"
#include "game/scenes/game_screen.h"
#include "game/scenes/game_screen_kit.h"
#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using engine::AnimProperty;
using engine::Object;
using engine::ObjectRef;
using engine::Shape;
using engine::Vec3;
using namespace scene_kit;

// The claim fly-in starts where the reward was shown and lands on the balance, top right; the
// manager ends it once it is above local y 600.
constexpr Vec3 kClaimHome{0, -106, 0};
constexpr float kClaimLandX = 252, kClaimLandY = 622;

Object& card(Object& panel) {
    return *panel.child(panel.name() + "Card");
}

Object& subtitle(Object& c, const std::string& name, float y, const std::string& text) {
    return label(c, name, {0, y, 0}, text, 26, kMuted, {560, 36});
}

Object& caption(Object& c, const std::string& name, Vec3 at, const std::string& text) {
    return label(c, name, at, text, 26, kMuted, {240, 32});
}

void arrow(Object& c, const std::string& name, Vec3 at) {
    label(c, name, at, ">", 40, kMuted, {30, 50});
}

void buildNewBlock(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& p = panel(canvas, "panelNewBlock", {630, 780}, "NEW BLOCK!");
    m.panelNewBlock = &p;
    Object& c = card(p);
    subtitle(c, "nbSubtitle", 250, "Your highest block so far");

    // The burst comes out from behind the new block.
    Object& burst = node(c, "newBlockPartS", {0, 70, 0});
    auto& ps = burst.addParticles();
    ps.color = kGold;
    ps.count = 36;
    ps.lifetime = 1.0f;
    ps.speed = 380;
    ps.size = 18;
    m.newBlockPartS = &burst;

    blockTile(c, "nbBeforeBlock", {-196, 70, 0}, 112, 40, m.nbBeforeBlockI, m.nbBeforeBlockText);
    blockTile(c, "nbNowBlock", {0, 70, 0}, 176, 60, m.nbNowBlockI, m.nbNowBlockText);
    blockTile(c, "nbNextBlock", {196, 70, 0}, 112, 40, m.nbNextBlockI, m.nbNextBlockText);
    arrow(c, "nbArrowL", {-112, 70, 0});
    arrow(c, "nbArrowR", {112, 70, 0});
    icon(c, "nbCrown", {0, 186, 0}, 58, "crown", kGold);

    label(c, "nbRewardCaption", {0, -92, 0}, "REWARD", 26, kMuted, {300, 32});
    icon(c, "nbRewardGem", {-64, -146, 0}, 54, "gem", kGem);
    m.rewardText = &label(c, "rewardText", {34, -146, 0}, "", 54, kWhite, {170, 66});
    // Each claim says what it gives: the reward, or three times it after an ad.
    Object& claim = button(c, "claimB", {-146, -290, 0}, {260, 110}, kGreen, nullptr, "", 0,
                           onHandlers(h, [](OE_Butonlar& b) { b.VButClaim("claim"); }));
    icon(claim, "claimBIcon", {-92, 18, 0}, 34, "check", kWhite);
    label(claim, "claimBCaption", {16, 18, 0}, "Claim", 32, kWhite, {170, 40});
    Object& x3 = button(c, "claimx3B", {146, -290, 0}, {260, 110}, kViolet, nullptr, "", 0,
                        [claim = onHandlers(h, [](OE_Butonlar& b) { b.VButClaim("claimx3"); }),
                         ad = offerAd(canvas, kAdOeClaimx3Odullu)] {
                            claim();
                            ad();
                        });
    icon(x3, "claimx3BIcon", {-92, 18, 0}, 34, "play", kWhite);
    label(x3, "claimx3BCaption", {16, 18, 0}, "Claim x3", 32, kWhite, {170, 40});
    ClaimAmounts& amounts = p.addBehaviour<ClaimAmounts>();
    amounts.plain = &label(claim, "claimBAmount", {0, -26, 0}, "", 28, kWhite, {220, 34});
    amounts.tripled = &label(x3, "claimx3BAmount", {0, -26, 0}, "", 28, kWhite, {220, 34});
}

// A value joins play: it shows between its ladder neighbours, as on the milestone panel.
void buildBlockAdded(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& p = panel(canvas, "panelBlockAdded", {630, 700}, "New Block Unlocked");
    m.panelBlockAdded = &p;
    Object& c = card(p);
    subtitle(c, "bAdSubtitle", 205, "A bigger block joins your throws");
    blockTile(c, "bAdBeforeBlock", {-196, 50, 0}, 112, 40, m.bAdBeforeBlockI, m.bAdBeforeBlockText);
    blockTile(c, "bAdNowBlock", {0, 50, 0}, 176, 60, m.bAdNowBlockI, m.bAdNowBlockText);
    blockTile(c, "bAdNextBlock", {196, 50, 0}, 112, 40, m.bAdNextBlockI, m.bAdNextBlockText);
    arrow(c, "bAdArrowL", {-112, 50, 0});
    arrow(c, "bAdArrowR", {112, 50, 0});
    Object& badge = image(c, "bAdNewBadge", {0, 152, 0}, {96, 38}, kGold);
    label(badge, "bAdNewBadgeText", {0, 0, 0}, "NEW", 26, {0.25f, 0.12f, 0, 1}, {86, 32});
    wideButton(c, "bAdContinueB", -230, kGreen, "play", "Continue",
               onHandlers(h, &OE_Butonlar::VButPanelTapToContAc));
}

// A value leaves play: its blocks are cleared, and the next value up is the smallest drawn.
void buildBlockEliminated(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& p = panel(canvas, "panelBlockEliminated", {630, 700}, "Small Blocks Cleared");
    m.panelBlockEliminated = &p;
    Object& c = card(p);
    subtitle(c, "bElSubtitle", 205, "They leave the board for good");
    Object& out =
        blockTile(c, "bElNowBlock", {-130, 60, 0}, 150, 52, m.bElNowBlockI, m.bElNowBlockText);
    leavingBadge(out, 150);
    arrow(c, "bElArrow", {0, 60, 0});
    blockTile(c, "bElNextBlock", {130, 60, 0}, 150, 52, m.bElNextBlockI, m.bElNextBlockText);
    caption(c, "bElNowCaption", {-130, -40, 0}, "REMOVED");
    caption(c, "bElNextCaption", {130, -40, 0}, "SMALLEST NOW");
    wideButton(c, "bElContinueB", -230, kGreen, "play", "Continue",
               onHandlers(h, &OE_Butonlar::VButPanelTapToContAc));
}

// Both at once: the values that join (between their neighbours) and the ones that leave.
void buildBlockAdEl(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& p = panel(canvas, "panelBlockAdEl", {630, 800}, "Blocks Changed");
    m.panelBlockAdEl = &p;
    Object& c = card(p);
    caption(c, "bAdElInCaption", {0, 256, 0}, "JOINS PLAY");
    blockTile(c, "bAdElBeforeBlock", {-180, 160, 0}, 100, 36, m.bAdElBeforeBlockI,
              m.bAdElBeforeBlockText);
    blockTile(c, "bAdElNowBlock", {0, 160, 0}, 150, 52, m.bAdElNowBlockI, m.bAdElNowBlockText);
    blockTile(c, "bAdElNextBlock", {180, 160, 0}, 100, 36, m.bAdElNextBlockI, m.bAdElNextBlockText);
    arrow(c, "bAdElArrowL", {-100, 160, 0});
    arrow(c, "bAdElArrowR", {100, 160, 0});
    image(c, "bAdElRule", {0, 56, 0}, {520, 3}, kSlot, Shape::Rect);
    caption(c, "bAdElOutCaption", {0, 16, 0}, "LEAVES PLAY");
    Object& out = blockTile(c, "bAdElElNowBlock", {-130, -84, 0}, 120, 44, m.bAdElElNowBlockI,
                            m.bAdElElNowBlockText);
    leavingBadge(out, 120);
    arrow(c, "bAdElElArrow", {0, -84, 0});
    blockTile(c, "bAdElElNextBlock", {130, -84, 0}, 120, 44, m.bAdElElNextBlockI,
              m.bAdElElNextBlockText);
    caption(c, "bAdElElNowCaption", {-130, -170, 0}, "REMOVED");
    caption(c, "bAdElElNextCaption", {130, -170, 0}, "SMALLEST NOW");
    wideButton(c, "bAdElContinueB", -284, kGreen, "play", "Continue",
               onHandlers(h, &OE_Butonlar::VButPanelTapToContAc));
}

// The whole screen takes the press that ends a claim; the hint pulses so it reads as waiting.
void buildTapToContinue(Object& canvas, OyunYonet& m) {
    Object& tap = panel(canvas, "panelTapToContinue", {560, 190}, "");
    tap.addBehaviour<PanelTapToContinue>();
    auto& touch = tap.addTouchArea();
    touch.size = {720, 1280};
    touch.onPress = [ref = tap.ref()](engine::Vec2) {
        if (ref)
            if (auto* p = ref->behaviour<PanelTapToContinue>()) p->VPanelBasildi();
    };
    Object& c = card(tap);
    Object& hint =
        label(c, "tapToContinueText", {0, 16, 0}, "Tap to continue", 48, kWhite, {480, 70});
    label(c, "tapToContinueHint", {0, -44, 0}, "anywhere on the screen", 26, kMuted, {480, 34});
    auto& pulse = hint.addAnimator();
    pulse.clips.push_back(
        clip("pulse", 1.4f, true, {{AnimProperty::Alpha, {{0, 1}, {0.7f, 0.45f}, {1.4f, 1}}}}));
    pulse.playOnShow = "pulse";
    m.panelTapToContinue = &tap;
}

// The reward's gems rise from the panel to the balance, shrinking as they go.
void buildClaimFlyIn(Object& canvas, OyunYonet& m) {
    Object& fly = node(canvas, "claimAnimGo", kClaimHome);
    icon(fly, "claimGem", {-40, 0, 0}, 50, "gem", kGem);
    m.claimText = &label(fly, "claimText", {30, 0, 0}, "", 46, kWhite, {130, 58});
    auto& a = fly.addAnimator();
    // A short pop where the reward was, then up to the balance.
    a.clips.push_back(clip(
        "claimFly", 0.8f, false,
        {{AnimProperty::PositionX, {{0, kClaimHome.x}, {0.12f, kClaimHome.x}, {0.8f, kClaimLandX}}},
         {AnimProperty::PositionY,
          {{0, kClaimHome.y}, {0.12f, kClaimHome.y + 30}, {0.8f, kClaimLandY}}},
         {AnimProperty::ScaleXY, {{0, 0.6f}, {0.1f, 1.3f}, {0.2f, 1.1f}, {0.8f, 0.55f}}}}));
    fly.setActive(false);
    m.claimAnimGo = &fly;
}

}  // namespace

void buildMilestonePanels(Object& canvas, OyunYonet& manager, OE_Butonlar& handlers) {
    buildNewBlock(canvas, manager, handlers);
    buildBlockAdded(canvas, manager, handlers);
    buildBlockEliminated(canvas, manager, handlers);
    buildBlockAdEl(canvas, manager, handlers);
    buildTapToContinue(canvas, manager);
    buildClaimFlyIn(canvas, manager);
}

}  // namespace game
