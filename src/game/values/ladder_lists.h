#pragma once
#include <string>
#include <vector>

#include "engine/color.h"

// The ladder as four parallel lists indexed by the step 0 … 39: what every lookup of ladder.h
// reads. The game screen's manager exposes them under its own names; they live here so that the
// values need nothing above them and the lists exist before any screen does.
namespace ladder {

struct Lists {
    std::vector<std::string> tags;
    std::vector<float> numbers;
    std::vector<std::string> texts;
    // Red, green and blue on 0–255, alpha 1; painters use paintColor.
    std::vector<engine::Color> colours;
};

// The one set of lists of the process.
Lists& lists();
// Replaces the lists with fresh ones holding the 40 steps.
void buildLists();
// Empties them, as in a process that has not built them yet.
void clearLists();

}  // namespace ladder
