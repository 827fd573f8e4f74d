// The game screen around the board: the top part (score, best, diamonds, pause, leaderboard),
// the bottom part (launch pad, next-block frame, smash and preview buttons), smash mode's hint
// and cancel, the merge pop-ups, combo and praise, the bottom line; then the panels, built by
// their own files in draw order.
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/ComboSpot.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PraiseSpot.h"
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
// y −370 to 510; the two bars keep clear of it.
constexpr float kTopY = 582;    // centre of the top bar
constexpr float kNextX = -168;  // the next-block preview, framed by the board area
// The tray's two rows: the launch line (the launch spot is at y −430), and the buttons under it.
constexpr float kRowA = -430;
constexpr float kRowB = -566;

// The dark rim round the pop-ups' words, so they read over blocks of any colour.
constexpr float kPopupRim = 4;
constexpr float kComboRaise = 100 - board::kCell / 2;
// The combo words' box and how far their pop swells it: both bound how far in from an outer
// column the words must sit to stay inside the board.
constexpr float kComboWidth = 340;
constexpr float kComboPop = 1.08f;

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

    label(top, "puanCaption", {0, kTopY + 34, 0}, "SCORE", 26, kMuted, {200, 32});
    m.puantext = &label(top, "puantext", {0, kTopY + 2, 0}, "0", 44, kWhite, {250, 46});
    icon(top, "rekorCrown", {-70, kTopY - 36, 0}, 26, "crown", kGold);
    m.rekortext = &label(top, "rekortext", {14, kTopY - 36, 0}, "0", 26, kGold, {140, 32});

    Object& gems = image(top, "elmasPill", {252, kTopY, 0}, {176, 64}, kWell);
    icon(gems, "elmasIcon", {-58, 0, 0}, 44, "gem", kGem);
    m.elmastext = &label(gems, "elmastext", {18, 0, 0}, "0", 32, kWhite, {112, 46});
}

// The tray under the board (its bar is drawn under the play area, see game_screen.cpp), on a grid
// of three columns 168 apart that clears the board's frame:
// the preview on the left (its frame and block where the board puts them, the two unlock
// buttons under it while it is locked), the launch spot in the middle, and on the right the
// smash button with the free-diamonds offer under it.
void buildBottom(Object& canvas, OyunYonet& m, OE_Butonlar& h) {
    Object& bottom = node(canvas, "altKisim", {0, 0, 0});
    m.altKisim = &bottom;
    label(bottom, "nextCaption", {kNextX, kRowA - 66, 0}, "NEXT", 26, kMuted, {120, 32});
    m.showNextGemB = &button(bottom, "showNextGemB", {kNextX - 62, kRowB, 0}, {118, 60}, kViolet,
                             "gem", board::priceCaption(board::kPreviewPrice), 26,
                             onHandlers(h, &OE_Butonlar::VButShowNextBlockGEM));
    m.showNextAdsB = &button(bottom, "showNextAdsB", {kNextX + 62, kRowB, 0}, {118, 60}, kGreen,
                             "play", "Free", 26, offerAd(canvas, kAdOeShowNextOdullu));

    m.patlatB = &button(bottom, "patlatB", {-kNextX, kRowA - 8, 0}, {124, 104}, kRed, "hammer",
                        board::priceCaption(board::kSmashPrice), 26, [] {
                            if (KoordKontrol* kk = KoordKontrol::instance) kk->VPatlatBlockButton();
                        });
    m.ad100B = &button(bottom, "ad100B", {-kNextX, kRowB, 0}, {136, 60}, kGreen, "play", "+100", 26,
                       offerAd(canvas, kAdOeOdullu100));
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
          {220, 54})
        .text()
        ->outline = kPopupRim;
    auto& pop = holder.addAnimator();
    pop.clips.push_back(clip("alpuan", 0.75f, false,
                             {{AnimProperty::PositionY, {{0, 0}, {0.75f, -80}}},
                              {AnimProperty::ScaleXY, {{0, 0.6f}, {0.12f, 1.15f}, {0.25f, 1}}}}));
    pop.playOnShow = "alpuan";
    cer.setActive(false);
    k.alpuanAnimCer = &cer;
    k.alpuanAnimText = &holder;

    // "Combo x3" pops and floats a little on the seam under the merged block; the clip's drop,
    // which the board waits for, is only a fade out on screen (ComboSpot).
    Object& ccer = node(layer, "comboXAnimCer", {0, 0, 0});
    Object& seam = node(ccer, "comboXSeam", {0, kComboRaise, 0});
    Object& combo = node(seam, "comboXAnim", {0, 0, 0});
    Object& words =
        label(combo, "combo_TMP", {0, 0, 0}, "", 50, {1.0f, 0.55f, 0.12f, 1}, {kComboWidth, 64});
    words.text()->outline = kPopupRim + 1;
    auto& ca = combo.addAnimator();
    ca.clips.push_back(
        clip("combo", 1.0f, false,
             {{AnimProperty::PositionY, {{0, 0}, {0.15f, 12}, {0.7f, -10}, {1.0f, -110}}},
              {AnimProperty::ScaleXY, {{0, 0.3f}, {0.15f, kComboPop}, {0.3f, 1}}}}));
    ca.playOnShow = "combo";
    ComboSpot& spot = ccer.addBehaviour<ComboSpot>();
    spot.seam = &seam;
    spot.anim = &combo;
    spot.words = &words;
    spot.halfWidth = kComboWidth / 2 * kComboPop;
    ccer.setActive(false);
    k.comboXAnimCer = &ccer;
    k.comboXAnim = &combo;
}

void buildPraise(Object& canvas, OyunYonet& m, KoordKontrol& k) {
    using engine::AnimProperty;
    Object& praise = label(canvas, "congratsAnim", {0, 200, 0}, "", 62, kGold, {580, 84});
    praise.text()->outline = kPopupRim + 1;
    auto& a = praise.addAnimator();
    a.clips.push_back(clip(
        "congrats", 1.2f, false,
        {{AnimProperty::ScaleXY, {{0, 0.2f}, {0.18f, 1.08f}, {0.3f, 1}, {0.9f, 1}, {1.2f, 0.85f}}},
         {AnimProperty::Alpha, {{0, 1}, {0.9f, 1}, {1.2f, 0}}}}));
    a.playOnShow = "congrats";
    praise.setActive(false);
    k.congratsAnim = &praise;

    Object& parts = node(canvas, "congratParts", {0, 200, 0});
    PraiseSpot& spot = praise.addBehaviour<PraiseSpot>();
    spot.combo = k.comboXAnimCer;
    spot.burst = &parts;
    if (Object* area = m.oyunalani.get()) spot.boardY = area->localPosition.y;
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
        image(canvas, "oyunAltiCizgi", {0, -366, 0}, {628, 4}, {40.0f / 255, 0, 0, 1}, Shape::Rect);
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
