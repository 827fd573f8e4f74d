// The main screen's music and sound switches: the toggle, the pictures, and the settings a first
// run keeps.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/prefs.h"
#include "game/persistence/keys.h"
#include "main_screen_fixture.h"

namespace main_screen_test {
namespace {

struct ToggleCase {
    const char* name;
    const char* button;
    const char* key;
    int32_t stored;  // before the start
    int32_t after;   // after one tap
    const char* on;  // the pictures
    const char* off;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class Toggle : public MainScreenFixture, public ::testing::WithParamInterface<ToggleCase> {
  protected:
    int32_t value(const ToggleCase& c) {
        return std::string(c.key) == keys::musiconoff.name ? AS_Yonetim::musicOnOff
                                                           : AS_Yonetim::soundOnOff;
    }
};

TEST_P(Toggle, FlipsTheSwitchStoresItAndShowsItsPicture) {
    const ToggleCase& c = GetParam();
    rt->prefs().setInt(keys::ilkoyun.name, 1);
    rt->prefs().setInt(c.key, c.stored);
    startProcess();
    EXPECT_EQ(picture(c.button), c.stored == 1 ? c.on : c.off) << "loaded at the start-up";
    frames(1);
    tap("settingsB");
    AS_Yonetim::muzikdurdubool = true;  // a toggle never reads or changes the hold's mark

    tap(c.button);
    EXPECT_EQ(value(c), c.after);
    EXPECT_EQ(rt->prefs().getInt(c.key, -1), c.after);
    EXPECT_EQ(picture(c.button), c.after == 1 ? c.on : c.off);
    EXPECT_TRUE(AS_Yonetim::muzikdurdubool);

    tap(c.button);
    EXPECT_EQ(value(c), c.stored);
    EXPECT_EQ(rt->prefs().getInt(c.key, -1), c.stored);
    EXPECT_EQ(picture(c.button), c.stored == 1 ? c.on : c.off);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Toggle,
    ::testing::Values(
        ToggleCase{"MusicOff", "musicOnOffB", "musiconoff", 1, 0, "music", "musicOff"},
        ToggleCase{"MusicOn", "musicOnOffB", "musiconoff", 0, 1, "music", "musicOff"},
        ToggleCase{"SoundOff", "soundOnOffB", "soundonoff", 1, 0, "sound", "soundOff"},
        ToggleCase{"SoundOn", "soundOnOffB", "soundonoff", 0, 1, "sound", "soundOff"}),
    [](const auto& info) { return std::string(info.param.name); });

class Switches : public MainScreenFixture {};

// Before the first game every start of the main screen is a first run that clears the store; the
// two switches are the player's and stay as the player left them.
TEST_F(Switches, SwitchedOffBeforeTheFirstGameTheyStayOffAtTheNextStart) {
    frames(1);
    tap("settingsB");
    tap("soundOnOffB");
    tap("musicOnOffB");
    rt->prefs().setFloat(keys::elmasrak.name, 900);  // progress, which the first run clears

    startProcess();
    EXPECT_FALSE(rt->prefs().has(keys::ilkoyun.name));
    EXPECT_EQ(AS_Yonetim::elmasrak, 500.0f);
    EXPECT_EQ(AS_Yonetim::soundOnOff, 0);
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_EQ(picture("soundOnOffB"), "soundOff");
    EXPECT_EQ(picture("musicOnOffB"), "musicOff");
    frames(1);
    EXPECT_FALSE(music()["playing"].get<bool>());
}

}  // namespace
}  // namespace main_screen_test
