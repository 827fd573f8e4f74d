#include "game/summary/json_text.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>

namespace game {

using nlohmann::json;

void JsonText::restart() {
    comma_ = false;
#ifndef NDEBUG
    lastKeys_.clear();
#endif
}

#ifndef NDEBUG
void JsonText::openObject() {
    lastKeys_.emplace_back();
}

void JsonText::closeObject() {
    lastKeys_.pop_back();
}

void JsonText::checkKey(std::string_view name) {
    assert(!lastKeys_.empty() && "a key outside an object");
    assert((!comma_ || lastKeys_.back() < name) && "keys out of name order");
    lastKeys_.back() = name;
}
#endif

void JsonText::integer(std::int64_t v) {
    separate();
    std::array<char, 24> buf;
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
    put(std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data())));
    comma_ = true;
}

void JsonText::unsignedInteger(std::uint64_t v) {
    separate();
    std::array<char, 24> buf;
    auto end = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
    put(std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data())));
    comma_ = true;
}

void JsonText::value(double v) {
    if (!std::isfinite(v)) return null();
    // Whole numbers below 10^15 come out as their digits and ".0" (-0 as "-0.0"), which is
    // most of what the state holds: positions on the board's grid, scales of 1, counts.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        separate();
        if (std::signbit(v) && v == 0) {
            put(std::string_view("-0.0"));
        } else {
            std::array<char, 24> buf;
            auto end =
                std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<std::int64_t>(v))
                    .ptr;
            put(std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data())));
            put(std::string_view(".0"));
        }
        comma_ = true;
        return;
    }
    separate();
    std::array<char, 64> buf;  // the size nlohmann's own number buffer has
    char* end = nlohmann::detail::to_chars(buf.data(), buf.data() + buf.size(), v);
    put(std::string_view(buf.data(), static_cast<std::size_t>(end - buf.data())));
    comma_ = true;
}

void JsonText::escaped(std::string_view s) {
    value(json(s));
}

void JsonText::value(const json& j) {
    separate();
    put(j.dump(-1, ' ', false, json::error_handler_t::replace));
    comma_ = true;
}

}  // namespace game
