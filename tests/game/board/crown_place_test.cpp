// The crown of the highest block is drawn inside its tile: clear of the block above and of the
// block's own number.
#include <gtest/gtest.h>

#include "game/board/board_fixture.h"

namespace {

using board_test::BoardFixture;

class CrownPlaceTest : public BoardFixture {};

TEST_F(CrownPlaceTest, TheCrownStaysInsideItsTileOverTheNumber) {
    engine::Object* b = place("obl_1024", 2, 3);
    ASSERT_NE(b, nullptr);
    engine::Object* crown = block_parts::crown(*b);
    ASSERT_NE(crown, nullptr);
    const float top = crown->localPosition.y + crown->image()->size.y / 2;
    const float bottom = crown->localPosition.y - crown->image()->size.y / 2;
    const float half = b->image()->size.x / 2;
    EXPECT_LE(top, half) << "the crown reaches out of its tile towards the block above";
    EXPECT_LE(std::abs(crown->localPosition.x) + crown->image()->size.x / 2, half);
    // Digits are 0.73 of the label's size tall, centred on the tile.
    const engine::Text& label = *b->label();
    EXPECT_GE(bottom, 0.73f * label.fontSize / 2) << "the crown covers the number";
}

}  // namespace
