// The settings panel's reduced-motion and fullscreen switches: stored when switched, restored by
// the next process, kept by the first-run reset, and --reduced-motion on top of what is stored.
#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"

namespace {

class DisplaySettingsTest : public test_support::GameFixture {
  protected:
    void start(bool reducedMotionFlag = false) {
        options.runtime.reducedMotion = reducedMotionFlag;
        startProcess("Ana_Ekran");
        frames(1);
    }
    std::string picture(const char* name) { return rt->find(name)->image()->icon; }
    int stored(const char* key) { return rt->prefs().has(key) ? rt->prefs().getInt(key) : -1; }
};

TEST_F(DisplaySettingsTest, SwitchedOnTheyAreStoredAndTheNextProcessStartsWithThem) {
    start();
    EXPECT_FALSE(rt->presentation().reducedMotion);
    EXPECT_FALSE(rt->presentation().fullscreen);
    tap("settingsB");
    EXPECT_EQ(picture("reducedMotionB"), "motion");
    EXPECT_EQ(picture("fullscreenB"), "fullscreen");
    EXPECT_EQ(rt->find("reducedMotionBState")->text()->text, "OFF");
    EXPECT_EQ(rt->find("fullscreenBState")->text()->text, "OFF");
    tap("reducedMotionB");
    tap("fullscreenB");
    EXPECT_TRUE(rt->presentation().reducedMotion);
    EXPECT_TRUE(rt->presentation().fullscreen);
    EXPECT_EQ(picture("reducedMotionB"), "motionOff");
    EXPECT_EQ(picture("fullscreenB"), "fullscreen");
    EXPECT_EQ(rt->find("reducedMotionBState")->text()->text, "ON");
    EXPECT_EQ(rt->find("fullscreenBState")->text()->text, "ON");
    EXPECT_EQ(stored("reducedmotion"), 1);
    EXPECT_EQ(stored("fullscreen"), 1);

    // This is still a first run (no game screen opened yet): its reset keeps the settings.
    start();
    EXPECT_TRUE(rt->presentation().reducedMotion);
    EXPECT_TRUE(rt->presentation().fullscreen);
    tap("settingsB");
    EXPECT_EQ(picture("reducedMotionB"), "motionOff");
    tap("fullscreenB");
    EXPECT_EQ(stored("fullscreen"), 0);
    start();
    EXPECT_TRUE(rt->presentation().reducedMotion);
    EXPECT_FALSE(rt->presentation().fullscreen);
}

TEST_F(DisplaySettingsTest, TheWindowsOwnFullscreenChangeIsStoredByTheNextFrame) {
    start();
    rt->presentation().fullscreen = true;  // F11, or the window manager
    frames(1);
    EXPECT_EQ(stored("fullscreen"), 1);
    tap("settingsB");
    EXPECT_EQ(rt->find("fullscreenBState")->text()->text, "ON") << "the open panel follows";
}

TEST_F(DisplaySettingsTest, TheCommandLineTurnsReducedMotionOnWithoutStoringIt) {
    start(true);
    EXPECT_TRUE(rt->presentation().reducedMotion);
    EXPECT_EQ(stored("reducedmotion"), -1);
    tap("settingsB");
    EXPECT_EQ(picture("reducedMotionB"), "motionOff");
    tap("reducedMotionB");  // the player's own choice wins for this run and is kept
    EXPECT_FALSE(rt->presentation().reducedMotion);
    EXPECT_EQ(stored("reducedmotion"), 0);
}

}  // namespace
