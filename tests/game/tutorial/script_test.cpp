// The tutorial's script: the first step frame by frame, every step's outcome at 60 fps and with
// slow frames, and the presses that must change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tutorial/tutorial_fixture.h"

namespace {

using engine::Vec3;
using tutorial_test::kDt;
using tutorial_test::kStepColumn;
using tutorial_test::TutorialFixture;

using TutorialScript = TutorialFixture;

const std::vector<bool> kAllOff(5, false), kAllOn(5, true);

TEST_F(TutorialScript, StepOneFrameByFrame) {
    engine::ObjectRef b = m().blokumuz, top = m().usttekiBlok;
    engine::Object* popup = m().niceworkAnimli.get();
    tapColumn(3);

    // The climb: 4000 a second from the launch line. The frame that passes 238 carries the block
    // to 300; the next one sets it into its cell.
    float y = -500;
    int climbing = 0;
    while (y < 238) {
        frames(1);
        ++climbing;
        y += 4000.0f * kDt;
        ASSERT_EQ(b->localPosition, (Vec3{0, y, 0})) << "climb frame " << climbing;
        EXPECT_FALSE(m().fingerI->activeSelf());
        EXPECT_EQ(touches(), kAllOff);
        EXPECT_EQ(top->localPosition.y, 372.0f);
    }
    EXPECT_EQ(climbing, 12);
    EXPECT_EQ(y, m().yp);

    // Landing, and in the same frame the 2 above starts to fall in at 800 a second.
    frames(1);
    EXPECT_EQ(b->localPosition, (Vec3{0, 248, 0}));
    EXPECT_FALSE(htpYonetim::firlat1bool);
    EXPECT_TRUE(m().cek1bool);
    float topY = 372.0f - 800.0f * kDt;
    EXPECT_EQ(top->localPosition, (Vec3{0, topY, 0}));
    while (topY > 248) {
        frames(1);
        topY -= 800.0f * kDt;
        ASSERT_EQ(top->localPosition.y, topY);
        EXPECT_EQ(label(b.get()), "2");
    }

    // The 2 is gone, the thrown block is a 4 and rises at 800 a second in the same frame.
    frames(1);
    EXPECT_FALSE(top);
    EXPECT_EQ(label(b.get()), "4");
    EXPECT_EQ(colour8(b.get()), htp::kBlock4);
    EXPECT_TRUE(m().yerles1bool);
    y = 248.0f + 800.0f * kDt;
    EXPECT_EQ(b->localPosition.y, y);
    while (y < 362) {
        frames(1);
        y += 800.0f * kDt;
        ASSERT_EQ(b->localPosition.y, y);
    }

    // Settled exactly in the top row; a copy of the 4 waits at the spawn point; the praise shows.
    frames(1);
    EXPECT_EQ(b->localPosition, (Vec3{0, 372, 0}));
    EXPECT_FALSE(m().yerles1bool);
    EXPECT_EQ(m().sagBlok, b.get());
    engine::Object* next = m().blokumuz.get();
    ASSERT_NE(next, b.get());
    EXPECT_EQ(next->localPosition, (Vec3{0, -500, 0}));
    EXPECT_EQ(label(next), "4");
    EXPECT_EQ(colour8(next), htp::kBlock4);
    EXPECT_EQ(colour8(column(3)), htp::kColumnNormal);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(label(popup), htp::kFirstPraise);

    // The praise lasts until the pop-up's animation has shrunk it; the next frame ends the step.
    int praising = 0;
    while (popup->localScale.x > htp::kPopupEndScale) {
        ASSERT_TRUE(popup->activeSelf());
        EXPECT_FALSE(htpYonetim::yapildi1bool);
        EXPECT_EQ(touches(), kAllOff);
        frames(1);
        ASSERT_LT(++praising, 600);
    }
    EXPECT_TRUE(popup->activeSelf());
    frames(1);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(htpYonetim::yapildi1bool);
    EXPECT_FALSE(m().blok1bittibool);
    EXPECT_EQ(colour8(column(2)), htp::highlight(htp::kBlock4));
    EXPECT_TRUE(m().fingerI->activeSelf());
    EXPECT_EQ(m().fingerI->localPosition, htp::kFingerAtColumn2);
    EXPECT_EQ(touches(), kAllOn);
    EXPECT_EQ(m().yp, -500.0f);  // the next throw climbs from where its block waits
}

// What each step leaves behind: the block it made, the blocks it used up, the block waiting next,
// the column lit for the next throw and the finger.
struct StepEnd {
    int step;
    const char* made;  // the thrown block, now merged
    const char* label;
    htp::Colour8 colour;
    Vec3 at;
    std::vector<const char*> gone;
    const char* next;
    int litColumn;  // 0: none lit
    htp::Colour8 lit;
    bool finger;
    Vec3 fingerAt;
    const char* praise;
};

const StepEnd kStepEnds[] = {
    {1,
     "kopyaBlok1",
     "4",
     htp::kBlock4,
     {0, 372, 0},
     {"usttekiBlok"},
     "kopyaBlok2",
     2,
     htp::highlight(htp::kBlock4),
     true,
     htp::kFingerAtColumn2,
     htp::kFirstPraise},
    {2,
     "kopyaBlok2",
     "16",
     htp::kBlock16,
     {-124, 372, 0},
     {"kopyaBlok1", "blok8"},
     "kopyaBlok3",
     2,
     htp::highlight(htp::kBlock16),
     true,
     htp::kFingerAtColumn2,
     htp::kPraise2},
    {3,
     "kopyaBlok3",
     "32",
     htp::kBlock32,
     {-124, 372, 0},
     {"kopyaBlok2"},
     "kopyaBlok4",
     3,
     htp::highlight(htp::kBlock32),
     true,
     htp::kFingerAtColumn3,
     htp::kPraise3},
    {4,
     "kopyaBlok4",
     "128",
     htp::kBlock128,
     {0, 372, 0},
     {"kopyaBlok3", "blok32"},
     "kopyaBlok5",
     0,
     {},
     false,
     htp::kFingerAtColumn3,
     htp::kPraise4},
};

// Every frame of one step: the thrown block's label and position, the first frame it stood in
// its cell, and whether a praise showed.
struct StepTrace {
    std::vector<std::string> labels;  // each label the thrown block took, in order
    Vec3 landedAt{};
    bool landed = false;
    int frames = 0;
};

class TutorialSteps : public TutorialFixture, public ::testing::WithParamInterface<float> {
  protected:
    StepTrace play(int step) {
        StepTrace t;
        engine::ObjectRef b = m().blokumuz;
        t.labels.push_back(label(b.get()));
        bool* flying[] = {nullptr, &htpYonetim::firlat1bool, &htpYonetim::firlat2bool,
                          &htpYonetim::firlat3bool, &htpYonetim::firlat4bool};
        tapColumn(kStepColumn[step]);
        while (!done(step) && t.frames < 2000) {
            frames(1, GetParam());
            ++t.frames;
            if (!t.landed && !*flying[step] && b) {
                t.landed = true;
                t.landedAt = b->localPosition;
            }
            if (b && label(b.get()) != t.labels.back()) t.labels.push_back(label(b.get()));
        }
        return t;
    }
};

TEST_P(TutorialSteps, EveryStepEndsOnItsExactCellsWithItsMergesColoursAndPointer) {
    const float landing[] = {0, 248, 372, 248, 372};
    const std::vector<std::vector<std::string>> merges = {
        {}, {"2", "4"}, {"4", "8", "16"}, {"16", "32"}, {"32", "128"}};
    for (const StepEnd& e : kStepEnds) {
        SCOPED_TRACE("step " + std::to_string(e.step));
        StepTrace t = play(e.step);
        ASSERT_TRUE(done(e.step));
        EXPECT_TRUE(t.landed);
        EXPECT_EQ(t.landedAt.y, landing[e.step]);
        EXPECT_EQ(t.landedAt.x, e.at.x);
        EXPECT_EQ(t.labels, merges[e.step]);

        engine::Object* made = find(e.made);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->localPosition, e.at);
        EXPECT_EQ(label(made), e.label);
        EXPECT_EQ(colour8(made), e.colour);
        for (const char* name : e.gone) EXPECT_EQ(find(name), nullptr) << name;

        engine::Object* next = find(e.next);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(m().blokumuz, next);
        EXPECT_EQ(next->localPosition, (Vec3{0, -500, 0}));
        EXPECT_EQ(label(next), e.label);
        EXPECT_EQ(colour8(next), e.colour);

        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(colour8(column(c)), c == e.litColumn ? e.lit : htp::kColumnNormal) << c;
        EXPECT_EQ(m().fingerI->activeSelf(), e.finger);
        if (e.finger) {
            EXPECT_EQ(m().fingerI->localPosition, e.fingerAt);
        }
        EXPECT_EQ(label(m().niceworkAnimli.get()), e.praise);
        EXPECT_FALSE(m().niceworkAnimli->activeSelf());
        EXPECT_EQ(touches(), kAllOn);
        EXPECT_EQ(m().skipB->activeSelf(), e.step < 4);
    }
    // The question comes in the frame that ends the last praise; Skip gives way to Replay and OK.
    EXPECT_TRUE(m().finalsorugosterbool);
    EXPECT_TRUE(m().finalSoruText->activeSelf());
    EXPECT_TRUE(m().replayB->activeSelf());
    EXPECT_TRUE(m().okB->activeSelf());
    EXPECT_FALSE(m().skipB->activeSelf());
    // Only the two blocks of 128 are left: the one made and the one waiting.
    EXPECT_EQ(view()["blocks"].size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialSteps, ::testing::Values(kDt, 0.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param == kDt ? std::string("SixtyFramesASecond")
                                                      : std::string("HalfSecondFrames");
                         });

// Step 3's neighbour search picks the two 32s by their exact places, whatever else the play area
// holds.
TEST_F(TutorialScript, TheNeighboursOfTheLastStepAreFoundByExactPosition) {
    for (int step = 1; step <= 3; ++step) playStep(step);
    EXPECT_EQ(m().solBlok, find("kopyaBlok3"));
    EXPECT_EQ(m().sagBlok, find("blok32"));
    // It looked at every shown image of the play area: frame face, launch spot, five columns and
    // the three blocks there now.
    EXPECT_EQ(m().tumObjelerImg.size(), 10u);
    for (const engine::ObjectRef& r : m().tumObjelerImg)
        EXPECT_EQ(r->parent(), m().oyunalanih.get());
}

// Two runs of the whole tutorial, one plain and one with presses on every column while a throw,
// a merge or a praise runs, on the other columns while a throw is awaited, and a second press on
// the pointed column before the throw's first frame: frame by frame they must be the same.
TEST_F(TutorialScript, PressesOutsideTheirTurnChangeNothing) {
    auto run = [this](bool extraPresses) {
        startProcess();
        std::vector<nlohmann::json> views;
        for (int step = 1; step <= 4; ++step) {
            if (extraPresses)
                for (int c = 1; c <= 5; ++c)
                    if (c != kStepColumn[step]) tapColumn(c);
            frames(1);
            views.push_back(view());
            tapColumn(kStepColumn[step]);
            if (extraPresses) tapColumn(kStepColumn[step]);
            int n = 0;
            while (!done(step) && n < 2000) {
                if (extraPresses && n % 3 == 0)
                    for (int c = 1; c <= 5; ++c) tapColumn(c);
                frames(1);
                ++n;
                views.push_back(view());
            }
        }
        // After the question nothing a column press does shows.
        frames(1);
        for (int i = 0; i < 30; ++i) {
            if (extraPresses)
                for (int c = 1; c <= 5; ++c) tapColumn(c);
            frames(1);
            views.push_back(view());
        }
        return views;
    };
    const std::vector<nlohmann::json> plain = run(false);
    const std::vector<nlohmann::json> pressed = run(true);
    ASSERT_EQ(plain.size(), pressed.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], pressed[i]) << "view " << i;
    EXPECT_TRUE(plain.back()["question"]["shown"].get<bool>());
    EXPECT_EQ(plain.back()["flags"], pressed.back()["flags"]);
}

}  // namespace
