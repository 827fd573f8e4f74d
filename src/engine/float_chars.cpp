/*
 * Writes a float as its shortest round-trip text. floatChars() picks the library's to_chars or
 * shortestFloatText(), which finds the digits by trial, lays them out in both fixed and scientific
 * form and keeps the shorter.
 */
#include "engine/float_chars.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

char* shortestFloatText(char* first, char* last, float v) {
    std::string out;
    if (std::isnan(v)) {
        out = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        out = v < 0 ? "-inf" : "inf";
    } else {
        // The sign bit rather than v < 0, so that negative zero keeps its sign as "-0".
        if (std::signbit(v)) out = "-";
        float a = std::fabs(v);
        if (a == 0) {
            out += "0";
        } else {
            // The fewest significant digits that read back as the same float, correctly rounded.
            char sci[32];
            // p counts the digits after the point, so this tries 1 to 9 significant digits; 9 are
            // enough for any float. 372 fails as 4e+02 and 3.7e+02 and stops at 3.72e+02, leaving
            // digits "372" and exp 2.
            for (int p = 0; p < 9; ++p) {
                std::snprintf(sci, sizeof sci, "%.*e", p, static_cast<double>(a));
                if (std::strtof(sci, nullptr) == a) break;
            }
            std::string mantissa(sci, std::strchr(sci, 'e'));
            int exp = std::atoi(std::strchr(sci, 'e') + 1);
            std::string digits;
            for (char c : mantissa)
                if (c != '.') digits += c;
            const int n = static_cast<int>(digits.size());
            // Scientific as printf's %e writes it, fixed as %f: the shorter one, fixed on a tie.
            std::string scientific = digits.substr(0, 1);
            if (n > 1) scientific += "." + digits.substr(1);
            char e[16];
            std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
            scientific += e;
            std::string fixed;
            if (exp >= 0) {
                if (n <= exp + 1) {
                    // A whole number in fixed form is written with its exact digits.
                    char whole[48];
                    // Padding the digits with zeros would be wrong for large values: 134217728
                    // reads back from 1.3421773e+08, but its fixed form must end in 728, not 730.
                    // The largest float has 39 digits, so the buffer holds it.
                    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(a));
                    fixed = whole;
                } else {
                    fixed = digits.substr(0, static_cast<size_t>(exp + 1)) + "." +
                            digits.substr(static_cast<size_t>(exp + 1));
                }
            } else {
                // For 0.05, exp is -2, so one zero goes between the point and the 5.
                fixed = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
            }
            // 0.001 ties with 1e-03 at five characters and stays fixed; 100000 loses to 1e+05.
            out += fixed.size() <= scientific.size() ? fixed : scientific;
        }
    }
    size_t room = static_cast<size_t>(last - first);
    // Text that does not fit is cut short without a sign of it, so the caller must leave enough
    // room.
    size_t len = out.size() < room ? out.size() : room;
    std::memcpy(first, out.data(), len);
    return first + len;
}

char* floatChars(char* first, char* last, float v) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    return shortestFloatText(first, last, v);
#else
    return std::to_chars(first, last, v).ptr;
#endif
}

}  // namespace engine
