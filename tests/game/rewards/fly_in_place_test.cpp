// The +100 fly-in pops clear of what is on screen with it: on the main screen of the title's
// caption and the +100 button, on the game screen of the tap-to-continue card it shows over;
// and it still lands on the frame it always did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gamescreen/panel_fixture.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The fly-in's gem and words, as drawn at their scale.
Box flyBox(engine::Object& fly) {
    const engine::Vec3 at = fly.worldPosition(), s = fly.worldScale();
    return {at.x - 107 * s.x, at.y - 31 * s.y, at.x + 109 * s.x, at.y + 31 * s.y};
}
Box boxOf(engine::Object& o) {
    const engine::Vec3 at = o.worldPosition(), s = o.worldScale();
    const engine::Vec2 size = o.image() ? o.image()->size : o.text()->box;
    return {at.x - size.x * s.x / 2, at.y - size.y * s.y / 2, at.x + size.x * s.x / 2,
            at.y + size.y * s.y / 2};
}

struct Case {
    const char* name;
    const char* scene;
    std::vector<std::string> clear;  // what it must not cover while it pops
    const char* shownUnder;          // a panel shown with it, or ""
    float landY;                     // local y above which it has landed
    int landsOnFrame;
};

class FlyInPlaceTest : public panel_test::PanelFixture, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {}
};

TEST_P(FlyInPlaceTest, PopsClearOfTheScreenAndLandsOnTime) {
    const Case& c = GetParam();
    startProcess(c.scene);
    begin({0, 0});
    frames(2);
    if (*c.shownUnder) rt->find(c.shownUnder)->setActive(true);
    engine::Object* fly = rt->find("odul100Anim");
    ASSERT_NE(fly, nullptr);
    fly->setActive(true);
    int landed = -1;
    for (int f = 1; f <= 70 && landed < 0; ++f) {
        frames(1);
        if (f <= 18) {
            for (const std::string& name : c.clear) {
                EXPECT_FALSE(flyBox(*fly).overlaps(boxOf(*rt->find(name))))
                    << "frame " << f << ": over " << name;
            }
        }
        if (fly->localPosition.y > c.landY) landed = f;
    }
    EXPECT_EQ(landed, c.landsOnFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FlyInPlaceTest,
    ::testing::Values(
        Case{"MainScreen", "Ana_Ekran", {"titleCaption", "free100AdB", "playB"}, "", -12, 56},
        Case{"GameScreen",
             "Oyun_Ekrani",
             {"panelTapToContinueCard"},
             "panelTapToContinue",
             613,
             57}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
