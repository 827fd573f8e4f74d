/*
 * Pins down the text numberDisplay gives for a float: a whole number with a dot before each group
 * of three digits. A table of inputs and expected strings feeds one parameterized test body, so
 * each row runs and fails as a test of its own. Rows cover group boundaries, rounding, signs, very
 * large values and the non-finite floats, which show as "0".
 */
#include "game/values/number_display.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct DisplayCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only characters
    // GoogleTest accepts there, with no spaces or dots.
    const char* name;
    // Literals round to the nearest float first: 1e12f is already 999999995904 here, hence that
    // row's text.
    float value;
    // Rounding comes before grouping and the sign: 999.5 becomes 1000, then "1.000", while -0.4
    // becomes plain "0", without a minus.
    const char* shown;
};

class NumberDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(NumberDisplay, GroupsThousandsWithDots) {
    EXPECT_EQ(numberDisplay(GetParam().value), GetParam().shown) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberDisplay,
    ::testing::Values(
        DisplayCase{"Zero", 0.0f, "0"}, DisplayCase{"NegativeZero", -0.0f, "0"},
        DisplayCase{"Seven", 7.0f, "7"}, DisplayCase{"FiveHundred", 500.0f, "500"},
        DisplayCase{"LastWithoutADot", 999.0f, "999"}, DisplayCase{"Thousand", 1000.0f, "1.000"},
        DisplayCase{"TwelveThousand", 12000.0f, "12.000"},
        DisplayCase{"HundredThousand", 100000.0f, "100.000"},
        DisplayCase{"Millions", 1234567.0f, "1.234.567"},
        DisplayCase{"TwoToThe24", 16777216.0f, "16.777.216"},
        // Above 2^24 the float's exact whole value, not a 7-digit rounding of it.
        DisplayCase{"LadderTop", 999999995904.0f, "999.999.995.904"},
        DisplayCase{"TenToThe12AsAFloat", 1e12f, "999.999.995.904"},
        DisplayCase{"TwoToThe64", 18446744073709551616.0f, "18.446.744.073.709.551.616"},
        DisplayCase{"FloatMax", std::numeric_limits<float>::max(),
                    "340.282.346.638.528.859.811.704.183.484.516.925.440"},
        // Halves round away from zero; a float's exact value decides what is a half.
        DisplayCase{"PointFourRoundsDown", 0.4f, "0"}, DisplayCase{"HalfRoundsUp", 0.5f, "1"},
        DisplayCase{"OneAndAHalfRoundsUp", 1.5f, "2"},
        DisplayCase{"TwoAndAHalfRoundsUp", 2.5f, "3"},
        DisplayCase{"HalfRoundsUpToAThousand", 999.5f, "1.000"},
        DisplayCase{"JustBelowOneAndAHalf", 1.49999988f, "1"},
        DisplayCase{"MinusPointFourIsZero", -0.4f, "0"},
        DisplayCase{"MinusHalfRoundsAway", -0.5f, "-1"},
        DisplayCase{"NegativeThousands", -1234.0f, "-1.234"},
        DisplayCase{"NegativeLadderTop", -999999995904.0f, "-999.999.995.904"},
        DisplayCase{"NaN", std::numeric_limits<float>::quiet_NaN(), "0"},
        DisplayCase{"Infinity", std::numeric_limits<float>::infinity(), "0"},
        DisplayCase{"NegativeInfinity", -std::numeric_limits<float>::infinity(), "0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
