/*
 * Writes stored values as JSON objects tagged with their type, and reads them back with range
 * checks before any narrowing.
 */
#include "engine/pref_json.h"

#include <cfloat>
#include <cmath>

namespace engine {

using nlohmann::json;

bool isInt32(const json& v) {
    // Unsigned comes first because is_number_integer accepts it too: 2^64 - 1 read as int64 would
    // become -1 and pass.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= INT32_MAX;
    if (!v.is_number_integer()) return false;
    const std::int64_t i = v.get<std::int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX;
}

json prefJson(const PrefValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return {{"type", "int"}, {"value", *i}};
    if (auto* f = std::get_if<float>(&v)) return {{"type", "float"}, {"value", *f}};
    return {{"type", "string"}, {"value", std::get<std::string>(v)}};
}

json prefsJson(const std::map<std::string, PrefValue>& prefs) {
    // An explicit object, so an empty table gives {} rather than null.
    json all = json::object();
    for (const auto& [key, value] : prefs) all[key] = prefJson(value);
    return all;
}

// `out` changes only on success and `why` only on failure.
bool prefFromJson(const std::string& type, const json& value, PrefValue& out, std::string& why) {
    if (type == "int") {
        if (!isInt32(value)) {
            why = "an int value must be a 32-bit whole number";
            return false;
        }
        out = value.get<int32_t>();
    } else if (type == "float") {
        // Compared as a double: 1e39 is refused, whole numbers pass, and the negated test also
        // turns away NaN, for which every comparison is false.
        if (!value.is_number() || !(std::fabs(value.get<double>()) <= FLT_MAX)) {
            why = "a float value must be a number a 32-bit float holds";
            return false;
        }
        out = static_cast<float>(value.get<double>());
    } else if (type == "string") {
        if (!value.is_string()) {
            why = "a string value must be a string";
            return false;
        }
        out = value.get<std::string>();
    } else {
        why = "type must be \"int\", \"float\" or \"string\"";
        return false;
    }
    return true;
}

}  // namespace engine
