// Every switch of both screens shows its state the same way: "ON" or "OFF" in words, in the on
// or off colour, its symbol lit or dimmed, and it follows a click at once.
#include <gtest/gtest.h>

#include <string>

#include "game/gamescreen/panel_fixture.h"
#include "game/mainscreen/SwitchLook.h"

namespace {

using panel_test::PanelFixture;

struct Case {
    const char* name;
    const char* scene;
    const char* opener;  // the button that opens the switch's panel
    const char* switchName;
    const char* symbol;  // the image that shows the switch's picture
};

class SwitchLookTest : public PanelFixture, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {}
    void expectShows(const Case& c, bool on) {
        engine::Object* state = rt->find(std::string(c.switchName) + "State");
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->text()->text, on ? "ON" : "OFF");
        const engine::Color want = on ? SwitchLook::kOnWord : SwitchLook::kOffWord;
        EXPECT_EQ(state->text()->color.g, want.g);
        const engine::Color symbol = rt->find(c.symbol)->image()->color;
        EXPECT_EQ(symbol.r, (on ? SwitchLook::kOnSymbol : SwitchLook::kOffSymbol).r);
    }
};

TEST_P(SwitchLookTest, SaysItsStateInWordsAndColourAndFollowsAClick) {
    const Case& c = GetParam();
    startProcess(c.scene);
    begin({0, 0});
    frames(2);
    tap(c.opener);
    frames(2);
    const std::string name = c.switchName;
    const bool startsOn = name == "musicOnOffB" || name == "soundOnOffB";
    expectShows(c, startsOn);
    tap(c.switchName);
    frames(1);
    expectShows(c, !startsOn);
    tap(c.switchName);
    frames(1);
    expectShows(c, startsOn);
}

INSTANTIATE_TEST_SUITE_P(
    BothScreens, SwitchLookTest,
    ::testing::Values(
        Case{"SettingsMusic", "Ana_Ekran", "settingsB", "musicOnOffB", "musicOnOffB"},
        Case{"SettingsSound", "Ana_Ekran", "settingsB", "soundOnOffB", "soundOnOffB"},
        Case{"SettingsReducedMotion", "Ana_Ekran", "settingsB", "reducedMotionB", "reducedMotionB"},
        Case{"SettingsFullscreen", "Ana_Ekran", "settingsB", "fullscreenB", "fullscreenB"},
        Case{"PauseMusic", "Oyun_Ekrani", "pauseB", "musicOnOffB", "musicOnOffBIcon"},
        Case{"PauseSound", "Oyun_Ekrani", "pauseB", "soundOnOffB", "soundOnOffBIcon"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
