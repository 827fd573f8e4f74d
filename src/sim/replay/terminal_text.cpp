/*
 * Makes text printable on a terminal by replacing control characters with visible escapes.
 * forTerminal serves plain messages; jsonForTerminal serves finished JSON, where an escape must be
 * one that JSON reads back as the same character. Both walk the bytes and ask sequenceAt for the
 * code point, so a control character spelled in two bytes is found too.
 */
#include "sim/replay/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace sim {

namespace {

// The length of the UTF-8 sequence at `i` and its code point; 0 when the bytes there are no
// well-formed sequence.
size_t sequenceAt(std::string_view s, size_t i, uint32_t& code) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b >= 0xf0 && b <= 0xf4 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 && b < 0xe0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // Keeps the lead byte's payload bits: C2 9B gives 2, then 2 << 6 | 0x1b = 0x9b.
    code = b & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xc0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3f);
    }
    // Refuses a longer spelling than needed: E0 82 9B would also give 0x9b, below the 0x800 that
    // three bytes must reach.
    const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return n;
}

// Some terminals obey these as commands; U+009B acts like ESC [.
bool isC1(uint32_t code) {
    return code >= 0x80 && code <= 0x9f;
}

void escape(std::string& out, const char* format, unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, format, value);
    out += buf;
}

}  // namespace

// Newlines and tabs are escaped too, so the result stays on one line.
std::string forTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7f)
                escape(out, "\\x%02x", b);
            else
                out += static_cast<char>(b);
            ++i;
            continue;
        }
        uint32_t code = 0;
        const size_t n = sequenceAt(text, i, code);
        if (n == 0) {
            escape(out, "\\x%02x", b);
            // Steps one byte only, so the next byte is tried as a start of its own.
            ++i;
        } else if (isC1(code)) {
            escape(out, "\\u%04x", code);
            i += n;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Leaves bytes below 0x20 alone, relying on the JSON writer to have escaped them inside strings.
std::string jsonForTerminal(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size();) {
        const auto b = static_cast<unsigned char>(json[i]);
        uint32_t code = 0;
        const size_t n = b >= 0x80 ? sequenceAt(json, i, code) : 0;
        if (b == 0x7f) {
            out += "\\u007f";
            ++i;
        } else if (n > 0 && isC1(code)) {
            escape(out, "\\u%04x", code);
            i += n;
        } else {
            // Other sequences are copied byte by byte; their continuation bytes give n == 0 and
            // land here as well.
            out += static_cast<char>(b);
            ++i;
        }
    }
    return out;
}

}  // namespace sim
