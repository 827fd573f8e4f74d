#pragma once

// The ad network's unit ids, one for each offer and one for both +100 diamond offers. They are
// build settings (UPMERGE_AD_UNIT_* in CMake) with placeholder defaults: the simulated network
// takes any id, a real one its own.
namespace ad_units {

extern const char* const kOdul100;   // +100 diamonds, the main screen's and the game screen's
extern const char* const kDevam;     // the revive on the game-over panel
extern const char* const kClaimx3;   // the x3 claim of a milestone
extern const char* const kShowNext;  // the next-block preview

}  // namespace ad_units
