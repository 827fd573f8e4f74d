#pragma once
#include <nlohmann/json.hpp>

#include "engine/input.h"

namespace engine {

// An input event as a recording line holds it, beside the line's own fields: "input" (its kind:
// "press", "move", "hover", "release", "cancel", "release_keys", "hover_leave", "key", "set_key",
// "view") and, as the kind asks, "x" and "y"; "name", "down" and (a key's, when set) "shift" and
// "repeat"; or "w" and "h".
void putInputEvent(nlohmann::ordered_json& line, const InputEvent& e);
// The event `line` holds; false when it holds none as putInputEvent writes one (a field missing
// or of another kind).
bool inputEventFromJson(const nlohmann::json& line, InputEvent& out);
// Hands the event to `input` as the frontend that saw it did.
void deliver(Input& input, const InputEvent& e);

}  // namespace engine
