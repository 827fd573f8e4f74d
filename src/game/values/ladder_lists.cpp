#include "game/values/ladder_lists.h"

#include "game/values/ladder.h"

namespace ladder {

Lists& lists() {
    static Lists theLists;
    return theLists;
}

void buildLists() {
    // New lists rather than clear(): an earlier build's lists are replaced whole.
    Lists fresh;
    fresh.tags.reserve(kStepCount);
    fresh.numbers.reserve(kStepCount);
    fresh.texts.reserve(kStepCount);
    fresh.colours.reserve(kStepCount);
    for (const Step& s : kSteps) {
        fresh.tags.emplace_back(s.tag);
        fresh.numbers.push_back(s.number);
        fresh.texts.emplace_back(s.text);
        fresh.colours.push_back(engine::Color{s.r, s.g, s.b, 1.0f});
    }
    lists() = std::move(fresh);
}

void clearLists() {
    lists() = Lists{};
}

}  // namespace ladder
