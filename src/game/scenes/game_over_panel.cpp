// The game-over panel: the score, the best and the balance, the new-best badge, the revive offer
// (for diamonds or by an ad, from the fourth game over one wide diamond button alone), and Home
// and Again, which the revive offer moves up from the eleventh game over.
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/GameOverReason.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/scenes/ad_offers.h"
#include "game/scenes/game_screen.h"
#include "game/scenes/game_screen_kit.h"
#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using engine::Object;
using engine::Shape;
using namespace scene_kit;

// Home and Again hang in a row of their own, whose local y −150 (where the revive offer moves
// them from the eleventh game over) lies just under the revive buttons; until then they sit
// lower.
constexpr float kReviveY = -96;
constexpr float kHomeAgainRowY = -70;
constexpr float kHomeAgainY = -190;
// The card stands high enough to leave the lowest row in sight, where the losing block is marked.
constexpr float kCardY = 150;
constexpr float kCardHeight = 760;
constexpr float kLowestRowHint = 24;

// A revive button: "Revive" over what it costs.
Object& reviveButton(Object& c, const std::string& name, float x, float width, Color colour,
                     std::function<void()> onClick) {
    Object& b =
        button(c, name, {x, kReviveY, 0}, {width, 100}, colour, nullptr, "", 0, std::move(onClick));
    label(b, name + "Caption", {0, 22, 0}, "Revive", 28, kWhite, {width - 40, 34});
    return b;
}

}  // namespace

void buildGameOverPanel(engine::Runtime& rt, Object& canvas, OyunYonet& m, KoordKontrol& board,
                        OE_Butonlar& h) {
    Object& over = panel(canvas, "panelGameOver", {630, kCardHeight}, "Game Over");
    PanelGameOver& g = over.addBehaviour<PanelGameOver>();
    over.addAudioSource(rt.audio());
    m.panelGameOver = &over;
    Object& c = *over.child("panelGameOverCard");
    c.localPosition.y = kCardY;

    // Why: the block that stayed in the lowest row, framed in red over the dim, and its column.
    GameOverReason& why = over.addBehaviour<GameOverReason>();
    Object& mark = image(over, "goverLosingMark", {0, 0, 0}, {140, 140}, kRed, Shape::RoundedTile);
    Object& copy = image(mark, "goverLosingTile", {0, 0, 0}, {116, 116}, kSlot, Shape::RoundedTile);
    Object& number = label(copy, "goverLosingText", {0, 0, 0}, "", 50, kWhite, {108, 90});
    number.text()->inkFromTile = true;
    label(mark, "goverLosingHint", {0, -70 - kLowestRowHint, 0}, "Lowest row", 26, kWhite,
          {240, 34});
    mark.setActive(false);
    why.mark = &mark;
    why.markTile = &copy;
    why.markLabel = &number;
    why.reason = &label(c, "goverReason", {0, 252, 0}, "", 28, {1.0f, 0.62f, 0.55f, 1}, {560, 36});

    // The new-best ribbon sits across the card's top edge, over the title.
    Object& best = image(c, "hiScoreAnim", {0, kCardHeight / 2, 0}, {300, 60}, kGold);
    label(best, "hiScoreText", {0, 0, 0}, "NEW BEST!", 34, {0.25f, 0.12f, 0, 1}, {270, 48});
    auto& pulse = best.addAnimator();
    pulse.clips.push_back(clip(
        "pulse", 0.8f, true, {{engine::AnimProperty::ScaleXY, {{0, 1}, {0.4f, 1.1f}, {0.8f, 1}}}}));
    pulse.playOnShow = "pulse";
    best.setActive(false);
    board.hiScoreAnim = &best;

    label(c, "goverPuanCaption", {0, 206, 0}, "SCORE", 26, kMuted, {300, 32});
    g.goverPuanText = &label(c, "goverPuanText", {0, 162, 0}, "0", 64, kWhite, {520, 72});
    icon(c, "goverRekorCrown", {-84, 110, 0}, 32, "crown", kGold);
    g.goverRekorText = &label(c, "goverRekorText", {16, 110, 0}, "0", 32, kGold, {170, 40});
    Object& gems = image(c, "goverElmasPill", {0, 62, 0}, {240, 52}, kWell);
    icon(gems, "goverElmasIcon", {-80, 0, 0}, 36, "gem", kGem);
    g.goverElmasText = &label(gems, "goverElmasText", {16, 0, 0}, "0", 30, kWhite, {150, 42});

    // What a revive does and what the next one costs, over the revive buttons.
    label(c, "goverReviveHint", {0, 16, 0}, "Revive clears the 3 lowest rows", 26, kWhite,
          {560, 34});
    // Clear of the revive buttons' top edge (y −46) by a line's leading.
    why.reviveNote = &label(c, "goverReviveNote", {0, -18, 0}, "", 26, kMuted, {580, 32});

    // For diamonds or by an ad, side by side; from the fourth game over one wide button.
    Object& gem = reviveButton(c, "revElmasB", -140, 260, kViolet,
                               onHandlers(h, &OE_Butonlar::VButReviveElmas));
    icon(gem, "revElmasGem", {-36, -20, 0}, 30, "gem", kWhite);
    g.revElmasText = &label(gem, "revElmasText", {20, -20, 0}, "100", 30, kWhite, {120, 36});
    g.revElmasB = &gem;

    Object& ad = reviveButton(c, "revAdsB", 140, 260, kGreen, offerAd(canvas, kAdGoDevamOdulu));
    icon(ad, "revAdsIcon", {-74, -20, 0}, 24, "play", kWhite);
    label(ad, "revAdsText", {14, -20, 0}, "Watch ad", 26, kWhite, {150, 32});
    g.revAdsB = &ad;

    Object& wide = button(c, "revElmasUzunB", {0, kReviveY, 0}, {540, 96}, kViolet, nullptr, "", 0,
                          onHandlers(h, &OE_Butonlar::VButReviveElmas));
    label(wide, "revElmasUzunCaption", {-110, 0, 0}, "Revive", 38, kWhite, {220, 50});
    icon(wide, "revElmasUzunGem", {60, 0, 0}, 40, "gem", kWhite);
    g.revElmasUzunText =
        &label(wide, "revElmasUzunText", {160, 0, 0}, "1000", 40, kWhite, {170, 50});
    wide.setActive(false);
    g.revElmasUzunB = &wide;

    Object& row = node(c, "goverHomeAgain", {0, kHomeAgainRowY, 0});
    g.homeB = &button(row, "homeB", {-140, kHomeAgainY, 0}, {260, 84}, kSlot, "home", "Home", 32,
                      onHandlers(h, &OE_Butonlar::VButGoverAnaSayfa));
    g.againB = &button(row, "againB", {140, kHomeAgainY, 0}, {260, 84}, kSlot, "replay", "Again",
                       32, onHandlers(h, &OE_Butonlar::VButGoverAgain));
}

}  // namespace game
