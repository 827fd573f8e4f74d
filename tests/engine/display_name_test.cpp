// A display name is kept and shown as one clean line, whatever the player or a damaged file gave.
#include "engine/display_name.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/score_table.h"

namespace {

struct Case {
    const char* name;
    // The raw text is a std::string, not a literal pointer, as some cases are joined from pieces.
    std::string raw, kept;
};

class DisplayNameTest : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayNameTest, KeepsOneLineOfPrintableText) {
    EXPECT_EQ(engine::cleanDisplayName(GetParam().raw), GetParam().kept);
}

// Line breaks and tabs become spaces, runs of them shrink to one, and the ends are trimmed; other
// control characters vanish without a gap. U+0085, the bytes c2 85, is a line break too, hence the
// space in "Abc d". Literals are split after a hex escape where the next letter would otherwise be
// read as one more hex digit. A name can come out empty.
INSTANTIATE_TEST_SUITE_P(
    Names, DisplayNameTest,
    ::testing::Values(Case{"Plain", "Ayşe", "Ayşe"},
                      Case{"NewlineBecomesASpace", "Ann\nLee", "Ann Lee"},
                      Case{"TabsAndRunsCloseUp", "  Ann \t\r\n Lee  ", "Ann Lee"},
                      Case{"ControlCharactersGo",
                           std::string("A\x01\x07") + "b\x7f" + "c\xc2\x85" + "d", "Abc d"},
                      Case{"DirectionOverridesGo", "\u202Eevil\u202C\u2066x\u2069", "evilx"},
                      Case{"NotUtf8Goes", std::string("Bo\xff\xc0\xaf") + "b", "Bob"},
                      Case{"ArabicAndCjkStay", "\u0645\u0631\u062D\u0628\u0627 \u5F20\u4F1F",
                           "\u0645\u0631\u062D\u0628\u0627 \u5F20\u4F1F"},
                      Case{"EmojiWithJoinersStay", "\U0001F469\u200D\U0001F4BB\uFE0F",
                           "\U0001F469\u200D\U0001F4BB\uFE0F"},
                      Case{"OnlyControlsIsEmpty", std::string("\x01\x02\n"), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The table cleans the name both when storing and when looking it up, so the raw and the cleaned
// spelling find the same row. Ranks count from 1.
TEST(ScoreTableNames, AStoredNameIsCleanAndFoundByTheNameItCameWith) {
    engine::MemoryScoreTable table;
    table.add({"board", 120, "Ann\nLee\x07", 5});
    ASSERT_EQ(table.best("board", 10).size(), 1u);
    EXPECT_EQ(table.best("board", 10)[0].row.name, "Ann Lee");
    EXPECT_EQ(table.bestOf("board", "Ann\nLee\x07").rank, 1);
    EXPECT_EQ(table.bestOf("board", "Ann Lee").rank, 1);
}

}  // namespace
