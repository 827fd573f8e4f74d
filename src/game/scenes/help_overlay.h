#pragma once
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/object.h"

namespace game {

// One line of a screen's help: a key cap with the keys on it, or an icon (a small caption such
// as a price under it), then what it does. A line with neither is a section's heading.
struct HelpLine {
    const char* keys = nullptr;
    const char* icon = nullptr;
    engine::Color iconColour{1, 1, 1, 1};
    const char* caption = nullptr;
    std::string text;
};

// The help overlay "helpOverlay": a dimmed sheet over everything with a card of the lines and a
// close button "helpCloseB". Hidden until the help key or button shows it. It blocks presses,
// changes nothing in the game, and is drawn over every panel: build it last.
engine::Object& buildHelpOverlay(engine::Object& canvas, const std::string& title,
                                 const std::vector<HelpLine>& lines);

// The lines every screen's help starts with: the keys for the buttons and the window.
std::vector<HelpLine> commonHelpKeys(const char* back);

}  // namespace game
