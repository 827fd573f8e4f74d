/*
 * Lays a list of help lines out as a card on a full-canvas sheet. The line heights are summed
 * first to size the card, then a cursor walks down from under the title and places each line by
 * the same heights. The sheet starts hidden, and showing or closing the help just switches it on
 * or off, so nothing is rebuilt.
 */
#include "game/scenes/help_overlay.h"

#include <algorithm>

#include "game/scenes/scene_kit.h"

namespace game {

namespace {

using engine::Object;
using engine::Vec3;
using namespace scene_kit;

constexpr float kCardWidth = 704;
constexpr float kLineHeight = 50;
constexpr float kHeadingHeight = 46;
constexpr float kLeft = -kCardWidth / 2 + 24;  // the key caps' and icons' left edge
constexpr float kCapWidth = 164;
constexpr float kFont = 26;  // one size for every line: the texts are written to fit it
// Works out to -328 + 164 + 18 = -146; the text is then 480 wide and ends at 334, 18 short of the
// card's edge.
constexpr float kTextX = kLeft + kCapWidth + 18;
constexpr float kTextWidth = kCardWidth / 2 - 18 - kTextX;

// Used both for the card's height and for stepping down the lines, so the two always agree.
float heightOf(const HelpLine& l) {
    return l.keys || l.icon ? kLineHeight : kHeadingHeight;
}

}  // namespace

std::vector<HelpLine> commonHelpKeys(const char* back) {
    return {
        {"Tab  \u21b5", nullptr, {}, nullptr, "Pick a button, press it"},
        {"Esc", nullptr, {}, nullptr, back},
        {"F11", nullptr, {}, nullptr, "Fullscreen on or off"},
        {"F1  ?", nullptr, {}, nullptr, "This help"},
    };
}

Object& buildHelpOverlay(Object& canvas, const std::string& title,
                         const std::vector<HelpLine>& lines) {
    float body = 0;
    for (const HelpLine& l : lines) body += heightOf(l);
    // The 170 is 120 above the first line and 50 below the last. Lines are not shrunk to fit, so
    // their heights should total at most 1070, where the cap is reached.
    const float height = std::min(1240.0f, body + 170);
    Object& sheet = image(canvas, "helpOverlay", {0, 0, 0}, {720, 1280}, kDim);
    sheet.image()->blocksInput = true;
    Object& card = image(sheet, "helpCard", {0, 0, 0}, {kCardWidth, height}, kCard);
    label(card, "helpTitle", {0, height / 2 - 58, 0}, title, 46, kGold, {kCardWidth - 200, 64});
    button(card, "helpCloseB", {kCardWidth / 2 - 60, height / 2 - 58, 0}, {76, 76}, kSlot, "close",
           "", 0, [ref = sheet.ref()] {
               if (ref) ref->setActive(false);
           });

    float y = height / 2 - 120;
    int i = 0;
    for (const HelpLine& l : lines) {
        const std::string n = "helpLine" + std::to_string(i++);
        const float h = heightOf(l);
        const float mid = y - h / 2;
        // Keys win over an icon when a line has both.
        if (l.keys) {
            Object& cap = image(card, n + "Keys", {kLeft + kCapWidth / 2, mid, 0},
                                {kCapWidth, kLineHeight - 12}, kSlot);
            label(cap, n + "KeysText", {0, 0, 0}, l.keys, kFont, kWhite, {kCapWidth - 16, 34});
        } else if (l.icon) {
            const bool captioned = l.caption != nullptr;
            // With a caption the icon moves left to -298 and the caption starts at -274; alone, it
            // is centred in the key caps' column at -246.
            const float iconX = kLeft + (captioned ? 30 : kCapWidth / 2);
            icon(card, n + "Icon", {iconX, mid, 0}, 40, l.icon, l.iconColour);
            if (captioned)
                label(card, n + "Caption", {kLeft + 30 + (kCapWidth - 30) / 2 + 4, mid, 0},
                      l.caption, kFont, kWhite, {kCapWidth - 70, 34});
        }
        if (l.keys || l.icon)
            label(card, n + "Text", {kTextX + kTextWidth / 2, mid, 0}, l.text, kFont, kWhite,
                  {kTextWidth, kLineHeight - 10}, engine::Align::Left);
        else
            label(card, n + "Heading", {0, mid - 4, 0}, l.text, kFont, kMuted,
                  {kCardWidth - 60, 32}, engine::Align::Left);
        y -= h;
    }
    sheet.setActive(false);
    return sheet;
}

}  // namespace game
