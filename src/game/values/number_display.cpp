#include "game/values/number_display.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Decimal digits of a non-negative whole float. Below 2^64 a plain integer holds it; above, the
// value is mantissa * 2^exp, multiplied out in base 10^9 limbs (floats top out near 3.4e38).
std::string wholeDigits(float whole) {
    if (whole < 18446744073709551616.0f) return std::to_string(static_cast<uint64_t>(whole));
    int exp = 0;
    float frac = std::frexp(whole, &exp);  // whole = frac * 2^exp, frac in [0.5, 1)
    auto mantissa = static_cast<uint32_t>(std::ldexp(frac, 24));
    exp -= 24;
    std::vector<uint32_t> limbs{mantissa % 1000000000u, mantissa / 1000000000u};
    for (int i = 0; i < exp; ++i) {
        uint32_t carry = 0;
        for (uint32_t& limb : limbs) {
            uint64_t v = static_cast<uint64_t>(limb) * 2u + carry;
            limb = static_cast<uint32_t>(v % 1000000000u);
            carry = static_cast<uint32_t>(v / 1000000000u);
        }
        if (carry) limbs.push_back(carry);
    }
    while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
    std::string out = std::to_string(limbs.back());
    for (size_t i = limbs.size() - 1; i-- > 0;) {
        std::string part = std::to_string(limbs[i]);
        out += std::string(9 - part.size(), '0') + part;
    }
    return out;
}

// Digits with "." between groups of three, after the sign.
std::string grouped(const std::string& digits, bool negative) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string numberDisplay(float value) {
    if (!std::isfinite(value)) return "0";
    // std::round rounds halves away from zero; a float is exact in double, so nothing is lost.
    double rounded = std::round(std::fabs(static_cast<double>(value)));
    if (rounded == 0.0) return "0";
    return grouped(wholeDigits(static_cast<float>(rounded)), value < 0);
}

std::string wholeNumberDisplay(int64_t value) {
    // The magnitude as unsigned, so the most negative value has one too.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return grouped(std::to_string(magnitude), value < 0);
}
