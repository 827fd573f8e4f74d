/*
 * Cleans a name in one pass: next() decodes a code point, isSpace() and dropped() sort it, and
 * append() encodes what is kept back into UTF-8. Nothing is reported about what was left out, and
 * a name with nothing printable comes back empty.
 */
#include "engine/display_name.h"

#include <cstdint>

namespace engine {

namespace {

// The next code point of `s` from `i`, or -1 for a byte that starts no valid UTF-8 sequence
// (`i` moves past what was read either way).
int32_t next(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
    if (extra < 0) return -1;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. C3 A9
    // gives 3, then 3 << 6 | 0x29 = 0xE9.
    int32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is read again as a start: C3 41
        // loses the C3 but keeps the "A".
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    const int32_t least[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (E0 80 AF comes to 0x2F, below the 0x800 that three bytes must reach)
    // and surrogates.
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

void append(std::string& out, int32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isSpace(int32_t cp) {
    return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0x0B || cp == 0x0C ||
           cp == 0x85 || cp == 0x2028 || cp == 0x2029;
}

bool dropped(int32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F || cp == 0xFEFF;
}

}  // namespace

std::string cleanDisplayName(const std::string& name) {
    std::string out;
    bool space = false;
    for (size_t i = 0; i < name.size();) {
        const int32_t cp = next(name, i);
        if (cp < 0) continue;
        // Asked before dropped(), whose ranges also cover tabs and line breaks; the other way
        // round "a\tb" would become "ab".
        if (isSpace(cp)) {
            // A space is only noted here and written before the next kept character, so runs
            // shrink to one and none is left at either end: " A \t B " gives "A B".
            space = !out.empty();
            continue;
        }
        if (dropped(cp)) continue;
        if (space) out += ' ';
        space = false;
        append(out, cp);
    }
    return out;
}

}  // namespace engine
