// The main screen's decorative tiles lie wholly inside the canvas: a tile cut at its edge would
// show as a cut against a wide window's sides, which take the backdrop's colour.
#include <gtest/gtest.h>

#include <string>

#include "game/gamescreen/panel_fixture.h"

namespace {

class BackdropTest : public panel_test::PanelFixture {};

TEST_F(BackdropTest, EveryDecorativeTileIsInsideTheCanvas) {
    startProcess("Ana_Ekran");
    frames(1);
    int n = 0;
    for (engine::Object* g = rt->find("ghost0"); g; g = rt->find("ghost" + std::to_string(++n))) {
        const engine::Vec3 at = g->worldPosition();
        const engine::Vec2 size = g->image()->size;
        EXPECT_LE(std::abs(at.x) + size.x / 2, 360) << g->name();
        EXPECT_LE(std::abs(at.y) + size.y / 2, 640) << g->name();
    }
    EXPECT_GT(n, 4);
}

}  // namespace
