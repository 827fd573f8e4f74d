#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs.h"

namespace engine {

// A stored value as the driver and recordings write it: {"type": "int" | "float" | "string",
// "value": …}; a table of them by key.
nlohmann::json prefJson(const PrefValue& v);
nlohmann::json prefsJson(const std::map<std::string, PrefValue>& prefs);

// A stored value from its type's name and its JSON value. False, with `why` saying what is wrong
// ("an int value must be a 32-bit whole number", …), when the value is not one a store holds.
bool prefFromJson(const std::string& type, const nlohmann::json& value, PrefValue& out,
                  std::string& why);

// A JSON whole number that fits 32 bits (unsigned ones above 2^63 included, which would wrap).
bool isInt32(const nlohmann::json& v);

}  // namespace engine
