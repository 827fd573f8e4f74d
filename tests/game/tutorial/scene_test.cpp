// The tutorial as it opens: the scene's starting blocks and look, and the set-up's first spawn.
#include <gtest/gtest.h>

#include "game/persistence/keys.h"
#include "game/tutorial/htpYonetim.h"
#include "game/tutorial/sutunadokun.h"
#include "game/tutorial/tutorial_fixture.h"

namespace {

using engine::Vec3;
using tutorial_test::TutorialFixture;

using TutorialScene = TutorialFixture;

// Positions are local to the play area, where columns stand 124 apart: x -248, 0 and 124 put the
// 8, the 2 and the 32 in columns 1, 3 and 4. Column 2 starts empty, which leaves room for the step
// that merges beside the 8.
TEST_F(TutorialScene, StartsWithTheScriptsBlocksWhereTheScriptLooksForThem) {
    engine::Object* area = m().oyunalanih.get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->name(), "oyunalanih");
    EXPECT_EQ(m().canvash.get(), find("canvash"));

    struct Tile {
        const char* name;
        Vec3 at;
        const char* label;
        htp::Colour8 colour;
    } tiles[] = {
        {"blok8", {-248, 372, 0}, "8", htp::kBlock8},
        {"usttekiBlok", {0, 372, 0}, "2", htp::kBlock2},
        {"blok32", {124, 372, 0}, "32", htp::kBlock32},
    };
    for (const Tile& t : tiles) {
        engine::Object* b = find(t.name);
        ASSERT_NE(b, nullptr) << t.name;
        EXPECT_EQ(b->parent(), area) << t.name;
        EXPECT_EQ(b->localPosition, t.at) << t.name;
        EXPECT_EQ(label(b), t.label) << t.name;
        EXPECT_EQ(colour8(b), t.colour) << t.name;
    }
    EXPECT_EQ(m().blok8, find("blok8"));
    EXPECT_EQ(m().usttekiBlok, find("usttekiBlok"));
    // At the start both references point at one block, the 2 above column 3.
    EXPECT_EQ(m().ustBlok, m().usttekiBlok);
    // The template stays out of sight: only its copies are ever shown.
    ASSERT_TRUE(m().altBlok2);
    EXPECT_FALSE(m().altBlok2->activeInHierarchy());
    EXPECT_EQ(label(m().altBlok2.get()), "2");
}

TEST_F(TutorialScene, OnlyColumnsTwoAndThreeCarryTheHandlerAndColumnThreeIsLit) {
    for (int c = 1; c <= 5; ++c) {
        engine::Object* col = column(c);
        ASSERT_NE(col, nullptr) << c;
        EXPECT_EQ(col->parent(), m().oyunalanih.get());
        // Works out to -248, -124, 0, 124 and 248. These are whole numbers that a float holds
        // exactly, so plain equality is enough.
        EXPECT_EQ(col->localPosition.x, -248.0f + 124.0f * static_cast<float>(c - 1));
        ASSERT_NE(col->touchArea(), nullptr);
        EXPECT_TRUE(col->touchArea()->enabled);
        // All five columns have an enabled touch area, but only the two that the steps throw into
        // carry the handler.
        EXPECT_EQ(col->behaviour<sutunadokun>() != nullptr, c == 2 || c == 3) << c;
        EXPECT_EQ(colour8(col), c == 3 ? htp::highlight(htp::kBlock2) : htp::kColumnNormal) << c;
    }
    const engine::ObjectRef* refs[] = {&m().sutun1, &m().sutun2, &m().sutun3, &m().sutun4,
                                       &m().sutun5};
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(*refs[c - 1], column(c));
}

TEST_F(TutorialScene, TheFirstBlockIsACopyAtTheSpawnPointOnTheLaunchLine) {
    engine::Object* b = m().blokumuz.get();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, m().altBlok2.get());
    EXPECT_EQ(b->parent(), m().oyunalanih.get());
    EXPECT_TRUE(b->activeInHierarchy());
    // One point in two frames: the play area's own placement accounts for the 70 between world
    // -430 and local -500. The script's heights, such as yp, are local ones.
    EXPECT_EQ(b->worldPosition(), (Vec3{0, -430, 0}));
    EXPECT_EQ(b->localPosition, (Vec3{0, -500, 0}));
    EXPECT_EQ(b->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(label(b), "2");
    EXPECT_EQ(colour8(b), htp::kBlock2);
    // The climb counts up from yp, so it must equal the waiting block's local y; otherwise the
    // block would jump in the first frame of the throw.
    EXPECT_EQ(m().yp, -500.0f);
}

TEST_F(TutorialScene, FingerPopupQuestionAndButtonsStartAsTheFirstStepWantsThem) {
    ASSERT_TRUE(m().fingerI);
    EXPECT_TRUE(m().fingerI->activeInHierarchy());
    EXPECT_EQ(m().fingerI->localPosition, htp::kFingerAtColumn3);

    engine::Object* popup = m().niceworkAnimli.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(popup->localScale.x, 1.0f);
    // The first praise is already written on the hidden pop-up, so step one only has to show it.
    EXPECT_EQ(label(popup), htp::kFirstPraise);
    ASSERT_NE(popup->animator(), nullptr);
    // Showing the pop-up is what starts its animation. With no clip named here it would never
    // shrink, and the praise would not end.
    EXPECT_FALSE(popup->animator()->playOnShow.empty());

    EXPECT_TRUE(m().skipB->activeInHierarchy());
    EXPECT_FALSE(m().finalSoruText->activeInHierarchy());
    EXPECT_FALSE(m().replayB->activeInHierarchy());
    EXPECT_FALSE(m().okB->activeInHierarchy());
    EXPECT_EQ(label(m().finalSoruText.get()), "Ready to play for real?");
}

TEST_F(TutorialScene, TheSetUpStoresTheScreenAndClearsTheStatics) {
    // The store is in memory and no frame has run yet, so this value can only come from the set-up
    // itself.
    EXPECT_EQ(rt->prefs().getString(keys::ekran.name), "howtoplay");
    EXPECT_FALSE(rt->prefs().has(keys::ilkoyun.name));
    EXPECT_EQ(htpYonetim::instance, &m());
    // These flags are static and outlive a scene. One left true from an earlier run would start a
    // throw or count a step as finished.
    for (bool f : {htpYonetim::firlat1bool, htpYonetim::firlat2bool, htpYonetim::firlat3bool,
                   htpYonetim::firlat4bool, htpYonetim::yapildi1bool, htpYonetim::yapildi2bool,
                   htpYonetim::yapildi3bool, htpYonetim::yapildi4bool})
        EXPECT_FALSE(f);
}

// The pop-up's own animation is what ends each praise: shown, it shrinks to the end size.
TEST_F(TutorialScene, ThePopupsAnimationShrinksItPastTheEndSize) {
    engine::Object* popup = m().niceworkAnimli.get();
    popup->setActive(true);
    float smallest = 1;
    // 240 frames are four seconds at 60 fps. The smallest scale is kept rather than the last, so
    // the check holds even if the animation ends on a larger size.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        smallest = std::min(smallest, popup->localScale.x);
    }
    EXPECT_LE(smallest, htp::kPopupEndScale);
    EXPECT_FALSE(popup->animator()->isPlaying());
}

}  // namespace
