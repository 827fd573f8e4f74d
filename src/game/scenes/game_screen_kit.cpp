/*
 * Shorthand that fixes the sizes, names and colours of three widgets and leaves the drawing to the
 * scene_kit builders.
 */
#include "game/scenes/game_screen_kit.h"

namespace game {

using namespace scene_kit;

engine::Object& blockTile(engine::Object& parent, const std::string& name, engine::Vec3 at,
                          float size, float font, engine::ObjectRef& image,
                          engine::ObjectRef& text) {
    Object& t = scene_kit::image(parent, name + "I", at, {size, size}, kSlot, Shape::RoundedTile);
    // The label starts empty and hangs under the tile, so it moves with it; a 100 tile gives it an
    // 86 by 60 box.
    text = &label(t, name + "Text", {0, 0, 0}, "", font, kWhite, {size - 14, size * 0.6f});
    text->text()->inkFromTile = true;
    image = &t;
    return t;
}

void leavingBadge(engine::Object& tile, float tileSize) {
    const float r = tileSize * 0.36f;
    // Centred 6 in from the corner: on a 100 tile the badge is 36 wide, centred at 44, and
    // overhangs the edges by 12.
    Object& badge =
        scene_kit::image(tile, tile.name() + "Out", {tileSize / 2 - 6, tileSize / 2 - 6, 0}, {r, r},
                         kRed, Shape::Circle);
    icon(badge, tile.name() + "OutIcon", {0, 0, 0}, r * 0.5f, "close", kWhite);
}

engine::Object& wideButton(engine::Object& card, const std::string& name, float y, Color colour,
                           const char* iconName, const std::string& caption,
                           std::function<void()> onClick) {
    return button(card, name, {0, y, 0}, {340, 100}, colour, iconName, caption, 38,
                  std::move(onClick));
}

}  // namespace game
