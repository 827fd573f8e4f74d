#pragma once
#include "engine/ads_simulated.h"

namespace engine {
class Runtime;
}

// The game on our own simulated ad network: its house card advertises the game itself.
namespace rewards {

engine::HouseAd houseAd();
// Gives the runtime the simulated network, whose next ad ends as `outcome` says. Before the
// process starts, so the first screen's offers load from it.
void useSimulatedAds(engine::Runtime& runtime, engine::AdOutcome outcome);

}  // namespace rewards
