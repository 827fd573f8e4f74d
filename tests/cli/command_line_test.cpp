// --screen as the headless view size: two to five digits a side, nothing around them.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One text for --screen with the answer it should get; a single test body runs over the table at
// the end, and width and height count just where ok is true.
struct ScreenCase {
    const char* name;
    const char* text;
    bool ok;
    int width, height;
};

class ScreenSize : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSize, ParsesOrRefuses) {
    const ScreenCase& c = GetParam();
    // -1 is no size the accepted texts ask for, so a success that left a value unwritten would
    // show.
    int width = -1, height = -1;
    ASSERT_EQ(cli::parseScreenSize(c.text, width, height), c.ok);
    if (c.ok) {
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// The limits are tried from both sides: 10 and 99999 pass, 9 and 128000 do not. 00012 has five
// digits, so it passes, and it reads as decimal 12, not as octal.
INSTANTIATE_TEST_SUITE_P(Texts, ScreenSize,
                         ::testing::Values(ScreenCase{"portrait", "720x1280", true, 720, 1280},
                                           ScreenCase{"shortest", "10x99", true, 10, 99},
                                           ScreenCase{"longest", "99999x00012", true, 99999, 12},
                                           ScreenCase{"one_digit", "9x1280", false, 0, 0},
                                           ScreenCase{"six_digits", "720x128000", false, 0, 0},
                                           ScreenCase{"capital_x", "720X1280", false, 0, 0},
                                           ScreenCase{"two_xs", "720x12x80", false, 0, 0},
                                           ScreenCase{"signed", "+720x1280", false, 0, 0},
                                           ScreenCase{"trailing_space", "720x1280 ", false, 0, 0},
                                           ScreenCase{"no_height", "720x", false, 0, 0},
                                           ScreenCase{"empty", "", false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
