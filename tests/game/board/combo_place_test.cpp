// Where the combo words are drawn: frame by frame while they show, their box lies inside the
// board's frame and off every number on the board, the merged block's own included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/board_fixture.h"
#include "game/gamescreen/ComboSpot.h"

namespace {

using board_test::BoardFixture;

struct Rect {
    float x0, y0, x1, y1;
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool inside(const Rect& o) const {
        return x0 >= o.x0 && x1 <= o.x1 && y0 >= o.y0 && y1 <= o.y1;
    }
};

// The ink of a label in canvas units: its box's width, and the height of capitals and digits
// (DejaVu Sans Bold's are 0.73 of the size) with its rim.
Rect ink(const engine::Object& o) {
    const engine::Text& t = *o.text();
    const engine::Vec3 at = o.worldPosition(), s = o.worldScale();
    const float hw = t.box.x * s.x / 2, hh = (0.73f * t.fontSize * s.y + 2 * t.outline) / 2;
    return {at.x - hw, at.y - hh, at.x + hw, at.y + hh};
}

struct Case {
    const char* name;
    int column;
    std::vector<std::string> tags;  // the column from the top; a 2 is thrown under them
};

class ComboPlaceTest : public BoardFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ComboPlaceTest, TheWordsStayInsideTheBoardAndOffEveryNumber) {
    const Case& c = GetParam();
    column(c.column, c.tags);
    // Neighbours whose numbers sit beside the chain, values it never reaches.
    for (int n : {c.column - 1, c.column + 1})
        if (n >= 0 && n < board::kColumns)
            column(n, {"obl_512", "obl_1024", "obl_512", "obl_1024", "obl_512", "obl_1024"});
    begin({0, 0, 0, 0});
    aimAndRelease(c.column);
    engine::Object* frame = board().comboXAnimCer.get();
    engine::Object* words = rt->find("combo_TMP");
    ASSERT_TRUE(frame && words);
    const engine::Vec3 a = area().worldPosition();
    const Rect boardRect{a.x - 322, a.y - 434, a.x + 322, a.y + 434};
    int shown = 0;
    for (int f = 0; f < 240; ++f) {
        frames(1);
        if (!frame->activeInHierarchy() || words->text()->color.a < 0.25f ||
            words->text()->text.empty())
            continue;
        ++shown;
        const Rect w = ink(*words);
        ASSERT_TRUE(w.inside(boardRect))
            << "frame " << f << ": x " << w.x0 << " … " << w.x1 << ", y " << w.y0 << " … " << w.y1;
        for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
            engine::Object* b = r.get();
            if (!b || !b->activeInHierarchy() || !b->label()) continue;
            const engine::Object* label = b->child(block_parts::kLabel);
            ASSERT_FALSE(w.overlaps(ink(*label)))
                << "frame " << f << ": the words cover " << b->tag << " at (" << b->localPosition.x
                << ", " << b->localPosition.y << ")";
        }
    }
    EXPECT_GT(shown, 20) << "the combo words never showed";
}

const Case kCases[] = {
    {"LeftColumnTopRow", 0, {"obl_16", "obl_8", "obl_4", "obl_2"}},
    {"RightColumnTopRow", 4, {"obl_16", "obl_8", "obl_4", "obl_2"}},
    {"LeftColumnThirdRow", 0, {"obl_256", "obl_128", "obl_8", "obl_4", "obl_2"}},
    {"MiddleColumnUnderNeighbours", 2, {"obl_64", "obl_16", "obl_8", "obl_4", "obl_2"}},
};

INSTANTIATE_TEST_SUITE_P(Columns, ComboPlaceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ComboSpotTest, RestsOnTheSeamUnderTheMergeOrOverItInTheLowestRow) {
    EXPECT_EQ(ComboSpot::restY(board::rowY(0)), board::rowY(0) - board::kCell / 2);
    EXPECT_EQ(ComboSpot::restY(board::rowY(5)), board::rowY(5) - board::kCell / 2);
    EXPECT_EQ(ComboSpot::restY(board::rowY(6)), board::rowY(6) + board::kCell / 2);
}

}  // namespace
