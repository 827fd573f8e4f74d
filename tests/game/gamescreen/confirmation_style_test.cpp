// The three confirmations look and answer alike: the destructive Yes in red on the left, No on
// the right in the same place, and a close control on each that answers as No does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gamescreen/panel_fixture.h"
#include "game/scenes/scene_kit.h"

namespace {

using panel_test::PanelFixture;

// Runs one test body over three confirmations, each described by a Case that names its scene, the
// taps leading to it and its controls. The fixture's open() starts the scene and taps through to
// the panel; the test then compares colours, positions and card size before pressing the close
// control. The look is checked first because the close hides the panel.
struct Case {
    const char* name;
    const char* scene;
    // Chooses the starting state: a finished game when true, an ordinary begin() otherwise, which
    // also covers the case on Ana_Ekran.
    bool fromGameOver;
    // Tapped in order, as each tap may reveal the next button: pauseB has to open the pause panel
    // before pauseAgainB can be used.
    std::vector<std::string> openers;
    const char* panel;
    const char* yes;
    const char* no;
    const char* close;
    const char* after;  // the panel a close goes back to, or "" for none
};

class ConfirmationStyleTest : public PanelFixture, public ::testing::WithParamInterface<Case> {
  protected:
    // Left empty because the scene is known only from the parameter; open() starts the process
    // with it instead.
    void SetUp() override {}
    void open(const Case& c) {
        startProcess(c.scene);
        if (c.fromGameOver)
            startGameOver();
        else
            begin({0, 0});
        frames(2);
        taps(c.openers);
        frames(2);
        // A failed assertion here returns from open() only, so the caller has to look for the
        // failure itself.
        ASSERT_TRUE(rt->find(c.panel)->activeInHierarchy());
    }
};

TEST_P(ConfirmationStyleTest, YesIsRedOnTheLeftNoOnTheRightAndTheCloseAnswersNo) {
    const Case& c = GetParam();
    open(c);
    // Stops the test when the panel never opened; otherwise the checks below would run against the
    // wrong screen.
    if (HasFatalFailure()) return;
    engine::Object* yes = rt->find(c.yes);
    engine::Object* no = rt->find(c.no);
    engine::Object* close = rt->find(c.close);
    // The pointers are checked before use, so a misspelt or missing control fails the test instead
    // of crashing it.
    ASSERT_TRUE(yes && no && close);
    const engine::Color red = scene_kit::kRed;
    EXPECT_EQ(yes->image()->color.r, red.r);
    EXPECT_EQ(yes->image()->color.g, red.g);
    EXPECT_EQ(no->image()->color.r, scene_kit::kSlot.r);
    // The two buttons mirror each other about x = 0, with 270 between their centres, and share one
    // height.
    EXPECT_EQ(yes->localPosition.x, -135);
    EXPECT_EQ(no->localPosition.x, 135);
    EXPECT_EQ(yes->localPosition.y, no->localPosition.y);
    // The card is found by name, the panel's name plus "Card", so panelExit leads to
    // panelExitCard.
    EXPECT_EQ(rt->find(std::string(c.panel) + "Card")->image()->size.x, scene_kit::kConfirmCard.x);
    EXPECT_EQ(rt->find(std::string(c.panel) + "Card")->image()->size.y, scene_kit::kConfirmCard.y);

    tap(c.close);
    frames(2);
    EXPECT_FALSE(rt->find(c.panel)->activeInHierarchy());
    // An empty string starts with the terminating zero, so the Exit case skips this check: no
    // panel lies beneath it.
    if (*c.after) {
        EXPECT_TRUE(rt->find(c.after)->activeInHierarchy());
    }
    // The scene name alone would not reveal a reload of the same scene; for the two game-screen
    // cases, the check that the earlier panel is back covers that.
    EXPECT_EQ(rt->sceneName(), c.scene) << "the close left the screen";
}

// Each name becomes the suffix of its test, so it must be unique and may contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Panels, ConfirmationStyleTest,
                         ::testing::Values(Case{"Restart",
                                                "Oyun_Ekrani",
                                                false,
                                                {"pauseB", "pauseAgainB"},
                                                "panelPaAgainSure",
                                                "paAgainYesB",
                                                "paAgainNoB",
                                                "paAgainCloseB",
                                                "panelPause"},
                                           Case{"AfterGameOver",
                                                "Oyun_Ekrani",
                                                true,
                                                {"againB"},
                                                "panelGoverAgainSure",
                                                "goAgainYesB",
                                                "goAgainNoB",
                                                "goAgainCloseB",
                                                "panelGameOver"},
                                           Case{"Exit",
                                                "Ana_Ekran",
                                                false,
                                                {"exitB"},
                                                "panelExit",
                                                "exitYesB",
                                                "exitNoB",
                                                "exitCloseB",
                                                ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
