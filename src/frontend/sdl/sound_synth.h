#pragma once
#include <string_view>
#include <vector>

namespace frontend {

// Makes the game's sounds by code: mono samples in [-1, 1] at `rate` frames a second, exactly
// lround(seconds * rate) frames long, the same every run. Music clips loop seamlessly: notes that
// ring past the end wrap round to the start. An unknown name gives silence of that length.
std::vector<float> synthesizeClip(std::string_view name, float seconds, int rate);

// Whether there is a recipe for the clip (the rest are silent).
bool hasRecipe(std::string_view name);

}  // namespace frontend
