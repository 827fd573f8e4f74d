/*
 * Does nothing when called; the JSON passed in stays unchanged.
 */
#include "engine/runtime.h"
#include "game/state/state.h"

namespace game {

void addScreenState(nlohmann::json&, engine::Runtime&) {}

}  // namespace game
