#pragma once
#include <string>
#include <vector>

#include "engine/color.h"

// The game screen's manager. It owns the block value ladder: four parallel lists indexed by the
// ladder step 0 … 39. They are empty until the game screen is first created, and every reader
// goes through the bounds-checked lookups of values/ladder.h.
class OyunYonet {
  public:
    static std::vector<std::string> blokTagList;
    static std::vector<float> blokSayiList;
    static std::vector<std::string> blokTextList;
    // Red, green and blue on 0–255, alpha 1; painters use ladder::paintColor.
    static std::vector<engine::Color> blokRenkList;

    // Replaces the four lists with fresh ones holding the 40 steps (part of the screen's creation).
    static void buildLadder();
    // Fresh-process values: the lists are empty until a game screen builds them.
    static void resetStatics();
};
