#include "game/rewards/simulated_ads.h"

#include <memory>

#include "engine/runtime.h"
#include "game/values/ladder.h"

namespace rewards {

engine::HouseAd houseAd() {
    engine::HouseAd ad;
    ad.title = "Upmerge";
    ad.tagline = "Throw. Merge. Grow.";
    // The first four blocks of the ladder, as a board's top row. From the ladder's own table: the
    // network is set up before the process builds the ladder lists.
    for (int step = 0; step < 4; ++step) {
        const ladder::Step& s = ladder::kSteps[step];
        ad.tiles.push_back({s.text, ladder::paintColor({s.r, s.g, s.b, 1})});
    }
    return ad;
}

void useSimulatedAds(engine::Runtime& runtime, engine::AdOutcome outcome) {
    runtime.setAdNetwork(std::make_unique<engine::SimulatedAdNetwork>(runtime, outcome, houseAd()));
}

}  // namespace rewards
