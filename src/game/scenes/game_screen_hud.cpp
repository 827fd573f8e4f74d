// The game screen around the board: the top part (score, best, diamonds, pause, leaderboard),
// the bottom part (launch pad, next-block frame, smash and preview buttons), smash mode's hint
// and cancel, the merge pop-ups, combo and praise, the bottom line; then the panels, built by
// their own files in draw order.
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/scenes/ad_offers.h"
#include "game/scenes/game_screen.h"
#include "game/scenes/game_screen_kit.h"
#include "game/scenes/games_view.h"
#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Object;
using engine::Shape;
using engine::Vec2;
using engine::Vec3;
using namespace scene_kit;

// The canvas: 720 × 1280, origin at the centre, y up. The board area's frame reaches from
// y −382 to 522; the two bars keep clear of it.
constexpr float kTopY = 582;    // centre of the top bar
constexpr float kPadY = -430;   // the launch spot
constexpr float kNextX = -168;  // the next-block preview, framed by the board area
constexpr float kNextY = -413.5f;

// The layer that shares the play area's frame, so the pop-ups are placed in board coordinates
// while being drawn over every block.
Object& boardLayer(Object& canvas, OyunYonet& manager) {
    Object& layer = node(canvas, "boardFx", {0, 70, 0});
    if (Object* area = manager.oyunalani.get()) {
        layer.setWorldPosition(area->worldPosition());
        Vec3 s = area->worldScale(), c = canvas.worldScale();
        layer.localScale = {c.x ? s.x / c.x : 1, c.y ? s.y / c.y : 1, 1};
    }
    return layer;
}

void buildTop(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& top = node(canvas, "ustKisim", {0, 0, 0});
    m.ustKisim = &top;
    image(top, "ustBar", {0, kTopY, 0}, {696, 108}, kBar);

    m.pauseB = &button(top, "pauseB", {-300, kTopY, 0}, {80, 80}, kSlot, "pause", "", 0,
                       onHandlers(h, &OE_Butonlar::VButPause));
    m.statsB = &button(top, "statsB", {-208, kTopY, 0}, {80, 80}, kSlot, "stats", "", 0,
                       showLeaderboards(canvas));

    label(top, "puanCaption", {0, kTopY + 39, 0}, "SCORE", 18, kMuted, {200, 24});
    m.puantext = &label(top, "puantext", {0, kTopY + 7, 0}, "0", 46, kWhite, {250, 50});
    icon(top, "rekorCrown", {-64, kTopY - 34, 0}, 24, "crown", kGold);
    m.rekortext = &label(top, "rekortext", {14, kTopY - 34, 0}, "0", 22, kGold, {130, 28});

    Object& gems = image(top, "elmasPill", {252, kTopY + 20, 0}, {176, 54}, kWell);
    icon(gems, "elmasIcon", {-58, 0, 0}, 40, "gem", kGem);
    m.elmastext = &label(gems, "elmastext", {18, 0, 0}, "0", 30, kWhite, {112, 42});
    m.ad100B = &button(top, "ad100B", {252, kTopY - 31, 0}, {176, 38}, kGreen, "play", "+100", 22,
                       offerAd(canvas, kAdOeOdullu100));
}

void buildBottom(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& bottom = node(canvas, "altKisim", {0, 0, 0});
    m.altKisim = &bottom;
    // The board area draws the launch spot and the preview's frame; while the preview is
    // locked its two unlock buttons stand beside the frame.
    label(bottom, "nextCaption", {kNextX, kNextY - 62, 0}, "NEXT", 18, kMuted, {100, 24});
    m.showNextGemB = &button(bottom, "showNextGemB", {-292, kNextY - 12, 0}, {100, 50}, kViolet,
                             "gem", board::priceCaption(board::kPreviewPrice), 22,
                             onHandlers(h, &OE_Butonlar::VButShowNextBlockGEM));
    m.showNextAdsB = &button(bottom, "showNextAdsB", {-292, kNextY - 72, 0}, {100, 50}, kGreen,
                             "play", "Free", 20, offerAd(canvas, kAdOeShowNextOdullu));

    m.patlatB = &button(bottom, "patlatB", {236, kPadY - 10, 0}, {124, 104}, kRed, "hammer",
                        board::priceCaption(board::kSmashPrice), 22, [] {
                            if (KoordKontrol* kk = KoordKontrol::instance) kk->VPatlatBlockButton();
                        });
}

// Smash mode shows only the hint and its cancel control around the board.
void buildSmashMode(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& smash = node(canvas, "smasHText", {0, 0, 0});
    m.smasHText = &smash;
    Object& banner = image(smash, "smashBanner", {0, kTopY, 0}, {660, 110}, kRed);
    label(banner, "smashHint", {30, 0, 0}, "Tap a block to smash it", 36, kWhite, {520, 60});
    icon(banner, "smashIcon", {-280, 0, 0}, 56, "hammer", kWhite);
    button(smash, "cancelSmashB", {0, -560, 0}, {280, 90}, kSlot, "close", "Cancel", 30,
           onHandlers(h, &OE_Butonlar::VButCancelSmash));
    smash.setActive(false);
}

void buildPopups(Object& canvas, OyunYonet& m, KoordKontrol& k) {
    using engine::AnimProperty;
    Object& layer = boardLayer(canvas, m);

    // "+8" under the thrown block, drifting down out of the way.
    Object& cer = node(layer, "alpuanAnimCer", {0, 0, 0});
    Object& holder = node(cer, "alpuanAnimText", {0, 0, 0});
    label(holder, "alpuanText", {0, 0, 0}, "", 40, {kGold.r, kGold.g, kGold.b, 210.0f / 255},
          {220, 54});
    auto& pop = holder.addAnimator();
    pop.clips.push_back(clip("alpuan", 0.75f, false,
                             {{AnimProperty::PositionY, {{0, 0}, {0.75f, -80}}},
                              {AnimProperty::ScaleXY, {{0, 0.6f}, {0.12f, 1.15f}, {0.25f, 1}}}}));
    pop.playOnShow = "alpuan";
    cer.setActive(false);
    k.alpuanAnimCer = &cer;
    k.alpuanAnimText = &holder;

    // "Combo x3" pops, floats a little, then drops away.
    Object& ccer = node(layer, "comboXAnimCer", {0, 0, 0});
    Object& combo = node(ccer, "comboXAnim", {0, 0, 0});
    label(combo, "combo_TMP", {0, 0, 0}, "", 46, {1.0f, 0.55f, 0.12f, 1}, {320, 60});
    auto& ca = combo.addAnimator();
    ca.clips.push_back(
        clip("combo", 1.0f, false,
             {{AnimProperty::PositionY, {{0, 0}, {0.15f, 12}, {0.7f, -10}, {1.0f, -110}}},
              {AnimProperty::ScaleXY, {{0, 0.3f}, {0.15f, 1.25f}, {0.3f, 1}}}}));
    ca.playOnShow = "combo";
    ccer.setActive(false);
    k.comboXAnimCer = &ccer;
    k.comboXAnim = &combo;
}

void buildPraise(Object& canvas, OyunYonet& m, KoordKontrol& k) {
    using engine::AnimProperty;
    Object& praise = label(canvas, "congratsAnim", {0, 200, 0}, "", 76, kGold, {620, 110});
    auto& a = praise.addAnimator();
    a.clips.push_back(clip(
        "congrats", 1.2f, false,
        {{AnimProperty::ScaleXY, {{0, 0.2f}, {0.18f, 1.25f}, {0.3f, 1}, {0.9f, 1}, {1.2f, 0.7f}}},
         {AnimProperty::Alpha, {{0, 1}, {0.9f, 1}, {1.2f, 0}}}}));
    a.playOnShow = "congrats";
    praise.setActive(false);
    k.congratsAnim = &praise;

    Object& parts = node(canvas, "congratParts", {0, 200, 0});
    auto& p = parts.addParticles();
    p.color = kGold;
    p.count = 30;
    p.lifetime = 0.9f;
    p.speed = 430;
    p.size = 16;
    m.congratParts = &parts;
}

}  // namespace

void buildGameScreenHud(engine::Runtime&, engine::Object& canvas, OyunYonet& manager, KoordKontrol&,
                        OE_Butonlar& handlers) {
    buildTop(canvas, manager, handlers);
    buildBottom(canvas, manager, handlers);
}

void buildGameScreenOverlays(engine::Runtime& rt, engine::Object& canvas, OyunYonet& manager,
                             KoordKontrol& board, OE_Butonlar& handlers) {
    // The line under the field, tinted by how deep the blocks reach.
    Object& line =
        image(canvas, "oyunAltiCizgi", {0, -368, 0}, {640, 6}, {40.0f / 255, 0, 0, 1}, Shape::Rect);
    board.oyunAltiCizgi = &line;

    buildSmashMode(canvas, manager, handlers);
    buildPopups(canvas, manager, board);
    buildPraise(canvas, manager, board);
    // The pause panel opens over a milestone panel, so it comes after them.
    buildMilestonePanels(canvas, manager, handlers);
    buildGameOverPanel(rt, canvas, manager, board, handlers);
    buildPausePanels(canvas, manager, handlers);
}

}  // namespace game
