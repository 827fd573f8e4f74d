// The game-over panel says why the game ended and leaves the reason in sight: the thrown block
// that stayed in the lowest row is framed over the dim, clear of the card, from the panel's first
// frame; the card names its column and says what a revive does and that its price rises.
#include <gtest/gtest.h>

#include "game/gamescreen/panel_fixture.h"

namespace {

using panel_test::PanelFixture;

struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box boxOf(engine::Object& o) {
    const engine::Vec3 at = o.worldPosition(), s = o.worldScale();
    const engine::Vec2 size = o.image()->size;
    return {at.x - size.x * s.x / 2, at.y - size.y * s.y / 2, at.x + size.x * s.x / 2,
            at.y + size.y * s.y / 2};
}

class GameOverReasonTest : public PanelFixture {};

TEST_F(GameOverReasonTest, TheLosingBlockIsMarkedInSightAndItsColumnNamed) {
    column(2, {"obl_4", "obl_8", "obl_4", "obl_8", "obl_4", "obl_8"});
    begin({0, 0, 0, 0});
    aimAndRelease(2);
    engine::Object* panel = screen().panelGameOver.get();
    engine::Object* thrown = board().yeniBlok.get();
    ASSERT_TRUE(panel && thrown);
    // Frame by frame: whenever the panel shows, the mark is on the block and the card is off it.
    int shown = 0;
    for (int f = 0; f < 200 && !KoordKontrol::gameoverbool; ++f) frames(1);
    ASSERT_TRUE(KoordKontrol::gameoverbool);
    for (int f = 0; f < 30; ++f) {
        if (panel->activeInHierarchy()) {
            ++shown;
            engine::Object* mark = rt->find("goverLosingMark");
            ASSERT_NE(mark, nullptr);
            ASSERT_TRUE(mark->activeInHierarchy()) << "frame " << f;
            EXPECT_EQ(mark->worldPosition().x, thrown->worldPosition().x);
            EXPECT_EQ(mark->worldPosition().y, thrown->worldPosition().y);
            EXPECT_EQ(text("goverLosingText"), thrown->label()->text);
            EXPECT_FALSE(boxOf(*rt->find("panelGameOverCard")).overlaps(boxOf(*mark)))
                << "the card covers the losing block";
        }
        frames(1);
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(text("goverReason"), "Column 3 reached the bottom row");
    EXPECT_EQ(text("goverReviveHint"), "Revive clears the 3 lowest rows");
    // The first game over's revive costs 100; the next one 200.
    EXPECT_EQ(text("revElmasText"), "100");
    EXPECT_EQ(text("goverReviveNote"), "Each revive costs more: the next one 200");
}

TEST_F(GameOverReasonTest, AfterARevivePlayGoesOnWithoutTheMark) {
    startGameOver();
    frames(2);
    tap("revElmasB");
    runUntilStill();
    frames(60);
    engine::Object* mark = rt->find("goverLosingMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->activeInHierarchy());
}

}  // namespace
