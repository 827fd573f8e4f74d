/*
 * Builds the picture of a simulated ad from plain scene objects and updates it while it plays.
 * `build` makes the full-screen overlay once, and `showCountdown` then finds the bar and the text
 * by object name, so those names must match on both sides. The short note shown afterwards is a
 * separate object with its own pair, `buildNote` and `fadeNote`. No state is kept here: the caller
 * holds the objects and supplies the time left and the fade.
 */
#include "engine/ads_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/object_builders.h"

namespace engine::ad_overlay {

namespace {

// An ad is not the game: its own sober colours, the same in every game.
constexpr Color kBackdrop{0.02f, 0.02f, 0.04f, 1};
constexpr Color kCardColor{0.95f, 0.95f, 0.97f, 1};
constexpr Color kInk{0.11f, 0.12f, 0.17f, 1};
constexpr Color kSoft{0.42f, 0.44f, 0.52f, 1};
constexpr Color kBadge{0.98f, 0.76f, 0.18f, 1};
constexpr Color kTrack{0.22f, 0.23f, 0.30f, 1};
constexpr Color kFill{0.98f, 0.76f, 0.18f, 1};
constexpr Color kDone{0.26f, 0.78f, 0.42f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kControl{0.20f, 0.21f, 0.27f, 1};

// The bar and the top row keep clear of the card, which is centred at y 40 and 760 high, so it
// spans -340 to 420.
constexpr float kBarWidth = 520, kBarHeight = 22, kBarY = -470;
constexpr float kTopY = 590;

using builders::image;
using builders::label;
using builders::node;

void buildCard(Object& overlay, const HouseAd& house) {
    Object& card = image(overlay, "adCard", {0, 40, 0}, {600, 760}, kCardColor, Shape::Panel);
    label(card, "adSponsor", {0, 330, 0}, "SPONSORED", 26, kSoft, {400, 32});

    // The house's own row of tiles, as on its store page.
    const float size = 112, step = 128;
    // At most four tiles fit the card: their centres lie at x -192, -64, 64 and 192, so the row
    // reaches 248 to each side of a card 300 wide per side. Fewer tiles stay centred, and a single
    // one sits at 0.
    const size_t n = std::min<size_t>(house.tiles.size(), 4);
    for (size_t i = 0; i < n; ++i) {
        const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * step;
        // Even tiles sit at 178 and odd ones at 142, for an uneven row.
        const float y = 160 + (i % 2 ? -18.0f : 18.0f);
        Object& tile = image(card, "adTile" + std::to_string(i), {x, y, 0}, {size, size},
                             house.tiles[i].color, Shape::RoundedTile);
        // The tiles hop in turn, so the card is a moving picture, not a still one.
        Animator& hop = tile.addAnimator();
        // Each tile starts its hop 0.2 s after the one before and lands 0.4 s later. The fourth
        // runs from 0.6 to 1.0 s, inside the 1.6 s loop; the key times must not pass that length.
        const float t = 0.2f * static_cast<float>(i);
        hop.clips.push_back({"hop",
                             1.6f,
                             true,
                             {{AnimProperty::PositionY,
                               {{0, y}, {t, y}, {t + 0.2f, y + 26}, {t + 0.4f, y}, {1.6f, y}}},
                              {AnimProperty::ScaleXY,
                               {{0, 1}, {t, 1}, {t + 0.2f, 1.08f}, {t + 0.4f, 1}, {1.6f, 1}}}}});
        hop.play("hop");
        label(tile, "adTileText" + std::to_string(i), {0, 4, 0}, house.tiles[i].label, 48, kWhite,
              {size - 16, size - 20});
    }

    label(card, "adTitle", {0, -20, 0}, house.title, 72, kInk, {540, 90});
    label(card, "adTagline", {0, -100, 0}, house.tagline, 32, kSoft, {540, 44});
    // What the viewer gets for watching, so the wait reads as part of the deal.
    Object& note = image(card, "adRewardNote", {0, -250, 0}, {440, 86}, kInk, Shape::Panel);
    label(note, "adRewardNoteText", {0, 0, 0}, "Watch to the end for your reward", 28, kWhite,
          {400, 60});
}

void buildCountdown(Object& overlay) {
    Object& track =
        image(overlay, "adBarTrack", {0, kBarY, 0}, {kBarWidth, kBarHeight}, kTrack, Shape::Panel);
    image(track, "adBarFill", {0, 0, 0}, {kBarWidth, kBarHeight}, kFill, Shape::Panel);
    // Left empty until the first showCountdown.
    label(overlay, "adCountdownText", {0, kBarY - 48, 0}, "", 30, kWhite, {520, 44});
}

void buildTopRow(Object& overlay, std::function<void()> onClose) {
    Object& badge = image(overlay, "adBadge", {-300, kTopY, 0}, {76, 42}, kBadge, Shape::Panel);
    label(badge, "adBadgeText", {0, 0, 0}, "Ad", 26, kInk, {66, 36});
    label(overlay, "adKind", {-92, kTopY, 0}, "Rewarded video", 26, kSoft, {300, 36}, Align::Left);

    Object& close = image(overlay, kCloseName, {300, kTopY, 0}, {76, 76}, kControl, Shape::Circle);
    close.addButton().onClick = std::move(onClose);
    Object& cross = image(close, "adCloseIcon", {0, 0, 0}, {36, 36}, kWhite, Shape::Icon);
    cross.image()->icon = "close";
}

}  // namespace

// `onClose` is passed on to the close button, the one control on the overlay.
Object& build(Object& root, const HouseAd& house, std::function<void()> onClose) {
    Object& overlay = image(root, kName, {0, 0, 0}, {720, 1280}, kBackdrop, Shape::Rect);
    overlay.image()->blocksInput = true;
    buildCard(overlay, house);
    buildCountdown(overlay);
    buildTopRow(overlay, std::move(onClose));
    return overlay;
}

void showCountdown(Object& overlay, float left, float total, bool rewarded) {
    // Full when rewarded, and also for a total of zero or less, which avoids the division.
    const float share = rewarded || total <= 0 ? 1.0f : std::clamp(left / total, 0.0f, 1.0f);
    if (Object* fill = overlay.find("adBarFill"); fill && fill->image()) {
        // The bar empties from the right, its left end staying put.
        fill->image()->size.x = kBarWidth * share;
        fill->image()->color = rewarded ? kDone : kFill;
        // The bar is placed by its centre, so it moves left by half of what it lost. At half time
        // it is 260 wide and centred at -130, running from -260 to 0; the full bar starts at -260
        // too.
        fill->localPosition.x = -kBarWidth * (1 - share) / 2;
    }
    if (Object* text = overlay.find("adCountdownText"); text && text->text()) {
        // Rounds up, so 4.2 s left reads as 5. The small subtraction keeps a float error such as
        // 3.00005 from showing 4, and the max below holds the text at 1 until the reward arrives.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left) - 1e-4f));
        text->text()->text =
            rewarded ? "Reward earned" : "Reward in " + std::to_string(std::max(seconds, 1)) + " s";
        text->text()->color = rewarded ? kDone : kWhite;
    }
}

Object& buildNote(Object& root, bool rewarded) {
    // Over the middle of the screen; no button, no touch and no input block: play goes on.
    Object& note = image(root, kNoteName, {0, 0, 0}, {520, 110}, kCardColor, Shape::Panel);
    image(note, "adNoteMark", {-200, 0, 0}, {56, 56}, rewarded ? kDone : kSoft, Shape::Circle);
    Object& mark = image(note, "adNoteIcon", {-200, 0, 0}, {30, 30}, kWhite, Shape::Icon);
    mark.image()->icon = rewarded ? "check" : "close";
    label(note, "adNoteText", {30, 0, 0}, rewarded ? "Reward earned" : "Closed early: no reward",
          34, kInk, {400, 50});
    return note;
}

// Sets the alpha outright instead of scaling it, so it can be called again and again with the
// current fade without the steps adding up. Every image and text below the note ends up with the
// same alpha, whatever it had before.
void fadeNote(Object& note, float fade) {
    const float a = std::clamp(fade, 0.0f, 1.0f);
    // A lambda cannot name itself, so it receives itself as `self` to walk down the children.
    auto dim = [a](Object& o, auto& self) -> void {
        if (Image* img = o.image()) img->color.a = a;
        if (Text* t = o.text()) t->color.a = a;
        for (auto& c : o.children()) self(*c, self);
    };
    dim(note, dim);
}

}  // namespace engine::ad_overlay
