#include "game/summary/json_text.h"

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

void JsonText::grow(std::size_t n) {
    out_.resize(std::max(2 * out_.size(), size_ + n + 256));
}

void JsonText::integer(std::int64_t v) {
    char* p = room(24);
    char* const start = p;
    if (comma_) *p++ = ',';
    p = std::to_chars(p, p + 21, v).ptr;
    size_ += static_cast<std::size_t>(p - start);
    comma_ = true;
}

void JsonText::unsignedInteger(std::uint64_t v) {
    char* p = room(24);
    char* const start = p;
    if (comma_) *p++ = ',';
    p = std::to_chars(p, p + 21, v).ptr;
    size_ += static_cast<std::size_t>(p - start);
    comma_ = true;
}

void JsonText::value(double v) {
    if (!std::isfinite(v)) return null();
    // Room for the separator and the longest number either way: nlohmann's own number buffer
    // has 64 characters.
    char* p = room(1 + 64);
    char* const start = p;
    if (comma_) *p++ = ',';
    // Whole numbers below 10^15 come out as their digits and ".0" (-0 as "-0.0"), which is
    // most of what the state holds: positions on the board's grid, scales of 1, counts.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        if (std::signbit(v) && v == 0) {
            std::memcpy(p, "-0.0", 4);
            p += 4;
        } else {
            p = std::to_chars(p, p + 21, static_cast<std::int64_t>(v)).ptr;
            std::memcpy(p, ".0", 2);
            p += 2;
        }
    } else {
        p = nlohmann::detail::to_chars(p, p + 64, v);
    }
    size_ += static_cast<std::size_t>(p - start);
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
