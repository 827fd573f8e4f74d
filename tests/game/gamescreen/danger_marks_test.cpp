// The columns close to the bottom are marked on the board: the free cells under a column's
// lowest block are tinted red when two remain, stronger when one does; other columns are not.
#include <gtest/gtest.h>

#include <string>

#include "game/board/board_fixture.h"
#include "game/gamescreen/DangerMarks.h"

namespace {

using board_test::BoardFixture;

class DangerMarksTest : public BoardFixture {
  protected:
    engine::Object& mark(int c) { return *rt->find("dangerMark" + std::to_string(c)); }
    // The mark's extent in board rows, from its centre and height.
    float topOf(int c) { return mark(c).localPosition.y + mark(c).image()->size.y / 2; }
};

TEST_F(DangerMarksTest, ColumnsWithTwoOrOneFreeCellsAreTintedOverThoseCells) {
    column(0, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"});  // one cell left
    column(1, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4"});           // two left
    column(2, {"obl_4", "obl_8", "obl_4", "obl_8"});                    // three: no mark
    begin({0, 0});
    frames(1);
    ASSERT_TRUE(mark(0).activeInHierarchy());
    ASSERT_TRUE(mark(1).activeInHierarchy());
    for (int c : {2, 3, 4}) EXPECT_FALSE(mark(c).activeInHierarchy()) << "column " << c;
    EXPECT_GT(mark(0).image()->color.a, mark(1).image()->color.a);
    // Each covers its free cells and stops under the column's lowest block.
    EXPECT_NEAR(topOf(0), board::rowY(5) - board::kCell / 2, 3);
    EXPECT_NEAR(topOf(1), board::rowY(4) - board::kCell / 2, 3);
    EXPECT_NEAR(mark(1).localPosition.y - mark(1).image()->size.y / 2,
                board::kLowestRowY - board::kCell / 2, 3);
    EXPECT_EQ(mark(0).localPosition.x, board::columnX(0));
}

TEST_F(DangerMarksTest, AThrowThatFillsTheSecondToLastCellMarksTheColumn) {
    column(3, {"obl_4", "obl_8", "obl_4", "obl_8"});
    begin({0, 0, 0, 0});
    EXPECT_FALSE(mark(3).activeInHierarchy());
    throwInto(3);
    frames(1);
    EXPECT_TRUE(mark(3).activeInHierarchy());
    EXPECT_EQ(DangerMarks::freeCells(3), 2);
}

}  // namespace
