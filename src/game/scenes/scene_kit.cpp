/*
 * Builds the shared widgets as trees of image and label objects under the caller's parent. The
 * pieces stack: a confirmation starts as a panel, finds the card by its name and puts the question
 * on it, and choices then fills that card with three buttons. Child names are the caller's name
 * plus a suffix, and screen code finds children by them, so changing a suffix breaks those
 * lookups.
 */
#include "game/scenes/scene_kit.h"

#include <algorithm>

namespace scene_kit {

Object& icon(Object& parent, const std::string& name, Vec3 at, float size, const char* what,
             Color c) {
    Object& o = image(parent, name, at, {size, size}, c, Shape::Icon);
    o.image()->icon = what;
    return o;
}

Object& button(Object& parent, const std::string& name, Vec3 at, Vec2 size, Color c,
               const char* iconName, const std::string& caption, float font,
               std::function<void()> onClick) {
    Object& b = image(parent, name, at, size, c);
    b.addButton().onClick = std::move(onClick);
    const bool both = iconName && !caption.empty();
    // A 440 by 112 button with both parts is stacked: the icon is 112 * 0.46, about 52 wide,
    // centred 16 above the middle, with the caption centred 31 below it.
    const bool stacked = both && size.y > 90;
    if (iconName) {
        float s = std::min(size.x, size.y) * (both ? 0.46f : 0.56f);
        Vec3 p = !both     ? Vec3{}
                 : stacked ? Vec3{0, size.y * 0.14f, 0}
                           : Vec3{-size.x * 0.26f, 0, 0};
        icon(b, name + "Icon", p, s, iconName, kWhite);
    }
    if (!caption.empty()) {
        Vec3 p = !both     ? Vec3{}
                 : stacked ? Vec3{0, -size.y * 0.28f, 0}
                           : Vec3{size.x * 0.14f, 0, 0};
        // Side by side, the caption box runs from -0.17 to 0.45 of the width, so it stays inside
        // the button's edge.
        Vec2 box = !both     ? Vec2{size.x - 16, size.y - 12}
                   : stacked ? Vec2{size.x - 12, size.y * 0.34f}
                             : Vec2{size.x * 0.62f, size.y - 12};
        label(b, name + "Text", p, caption, font, kWhite, box);
    }
    return b;
}

Object& panel(Object& parent, const std::string& name, Vec2 card, const std::string& title) {
    Object& p = image(parent, name, {0, 0, 0}, {720, 1280}, kDim);
    p.image()->blocksInput = true;
    Object& c = image(p, name + "Card", {0, 40, 0}, card, kCard);
    // The title is centred 70 below the card's top edge: y 320 on a card 780 high.
    if (!title.empty())
        label(c, name + "Title", {0, card.y / 2 - 70, 0}, title, 54, kGold, {card.x - 60, 80});
    p.setActive(false);
    return p;
}

Object& confirmation(Object& parent, const std::string& name, const std::string& title,
                     const std::string& questionName, const std::string& question,
                     const std::string& hint) {
    Object& p = panel(parent, name, kConfirmCard, title);
    // The dereference relies on panel having just made a child with exactly this name.
    Object& c = *p.child(name + "Card");
    label(c, questionName, {0, 60, 0}, question, 38, kWhite, {520, 52});
    label(c, questionName + "Hint", {0, 6, 0}, hint, 26, kMuted, {520, 36});
    return p;
}

void choices(Object& card, const std::string& yesName, std::function<void()> onYes,
             const std::string& noName, std::function<void()> onNo, const std::string& closeName,
             std::function<void()> onClose) {
    button(card, yesName, {-135, -130, 0}, {250, 100}, kRed, nullptr, "Yes", 38, std::move(onYes));
    // The safe answer is where the keyboard starts.
    button(card, noName, {135, -130, 0}, {250, 100}, kSlot, nullptr, "No", 38, std::move(onNo))
        .button()
        ->mainAction = true;
    // The centre lies 56 in from both edges, at (244, 184), which leaves a margin of 22 around the
    // 68 square.
    button(card, closeName, {kConfirmCard.x / 2 - 56, kConfirmCard.y / 2 - 56, 0}, {68, 68}, kSlot,
           "close", "", 0, std::move(onClose));
}

engine::AnimClip clip(const std::string& name, float length, bool loop,
                      std::vector<engine::AnimTrack> tracks) {
    return {name, length, loop, std::move(tracks)};
}

}  // namespace scene_kit
