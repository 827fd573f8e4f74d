/*
 * Leaves the JSON and the runtime untouched: the body is empty.
 */
#include "engine/runtime.h"
#include "game/state/state.h"

namespace game {

void addBoardState(nlohmann::json&, engine::Runtime&) {}

}  // namespace game
