/*
 * Turns the build's ad unit macros into the constants that placements hand to RewardedAdCycle.
 */
#include "game/rewards/ad_units.h"

namespace ad_units {

const char* const kOdul100 = UPMERGE_AD_UNIT_PLUS100;
const char* const kDevam = UPMERGE_AD_UNIT_REVIVE;
const char* const kClaimx3 = UPMERGE_AD_UNIT_CLAIMX3;
const char* const kShowNext = UPMERGE_AD_UNIT_SHOWNEXT;

}  // namespace ad_units
