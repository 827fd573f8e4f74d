#include "game/rewards/simulated_ads.h"

#include <memory>

#include "engine/runtime.h"
#include "game/values/ladder.h"

namespace rewards {

engine::HouseAd houseAd() {
    engine::HouseAd ad;
    ad.title = "Upmerge";
    ad.tagline = "Throw. Merge. Grow.";
    // The first four blocks of the ladder, as a board's top row.
    for (int step = 0; step < 4; ++step)
        ad.tiles.push_back({ladder::textAt(step), ladder::paintColor(ladder::colorAt(step))});
    return ad;
}

void useSimulatedAds(engine::Runtime& runtime, engine::AdOutcome outcome) {
    runtime.setAdNetwork(
        std::make_unique<engine::SimulatedAdNetwork>(runtime, outcome, houseAd()));
}

}  // namespace rewards
