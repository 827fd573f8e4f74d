// The music player on each screen, frame by frame: when the clip starts, at which volume scale,
// how the switch pauses and resumes it, its loop, and the scenes that have none.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs.h"
#include "game/mainscreen/bgMusic.h"
#include "game/persistence/keys.h"
#include "game/scenes/music_player.h"
#include "main_screen_fixture.h"

namespace main_screen_test {
namespace {

class MusicTest : public MainScreenFixture {
  protected:
    bool playing() { return music()["playing"].get<bool>(); }
    bool paused() { return music()["paused"].get<bool>(); }
    float position() { return music()["position"].get<float>(); }
    void tapMusicSwitch() {
        if (!shown("panelSettings")) tap("settingsB");
        tap("musicOnOffB");
    }
};

TEST_F(MusicTest, StartsOnTheMainScreensFirstFrameAtFullScale) {
    EXPECT_FALSE(playing()) << "nothing before the first frame";
    frames(1);
    EXPECT_TRUE(playing());
    EXPECT_EQ(music()["clip"], "musicMain");
    EXPECT_EQ(music()["volumeScale"], 1.0f);
    EXPECT_EQ(position(), 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(position(), kDt);
}

TEST_F(MusicTest, EachSceneChangeStartsItsScenesClipFromTheBeginning) {
    frames(30);
    rt->prefs().setInt(keys::ilkoyun.name, 1);
    tap("playB");  // the game screen is built at the end of the click's frame
    EXPECT_EQ(rt->sceneName(), "Oyun_Ekrani");
    EXPECT_FALSE(playing()) << "the new screen's player has not run a frame yet";
    frames(1);
    EXPECT_TRUE(playing());
    EXPECT_EQ(music()["clip"], "musicGame");
    EXPECT_EQ(music()["volumeScale"], 0.7f);
    EXPECT_EQ(position(), 0.0f);

    frames(20);
    load("Ana_Ekran");
    frames(1);
    EXPECT_EQ(music()["clip"], "musicMain");
    EXPECT_EQ(music()["volumeScale"], 1.0f);
    EXPECT_EQ(position(), 0.0f);
}

TEST_F(MusicTest, SwitchingOffPausesAndSwitchingOnResumesWhereItStopped) {
    frames(30);
    tap("settingsB");
    tap("musicOnOffB");  // the switch's frame pauses it
    EXPECT_FALSE(playing());
    EXPECT_TRUE(paused());
    EXPECT_TRUE(bgMusic::musicpaused);
    // Started in frame 1 and moved on in each of the 33 frames after, the switch's included.
    const float at = position();
    EXPECT_FLOAT_EQ(at, 33 * kDt);
    frames(40);
    EXPECT_EQ(position(), at) << "paused keeps its place";
    tap("musicOnOffB");
    EXPECT_TRUE(playing());
    EXPECT_FALSE(bgMusic::musicpaused);
    EXPECT_EQ(position(), at) << "resumed in the switch's frame, not started again";
    frames(1);
    EXPECT_FLOAT_EQ(position(), at + kDt);
}

TEST_F(MusicTest, SwitchedOnWhereItHasNotPlayedItStartsFromTheBeginningOnTheNextFrame) {
    rt->prefs().setInt(keys::ilkoyun.name, 1);
    rt->prefs().setInt(keys::musiconoff.name, 0);
    startProcess();
    frames(5);
    EXPECT_FALSE(playing());
    EXPECT_FALSE(paused()) << "nothing had played to be paused";
    EXPECT_TRUE(bgMusic::musicpaused);
    tapMusicSwitch();
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
    EXPECT_FALSE(playing()) << "the resume had nothing to resume";
    frames(1);
    EXPECT_TRUE(playing());
    EXPECT_EQ(position(), 0.0f);
}

// A stored value that is neither 0 nor 1 reads as the switch's fallback, on: the music plays and
// the switch turns it off and on as ever.
TEST_F(MusicTest, AStoredSwitchOtherThanZeroOrOneReadsAsOnAndTurnsAsAnyOther) {
    rt->prefs().setInt(keys::ilkoyun.name, 1);
    rt->prefs().setInt(keys::musiconoff.name, 7);
    startProcess();
    frames(10);
    EXPECT_TRUE(playing());
    EXPECT_EQ(picture("musicOnOffB"), "music");
    tapMusicSwitch();
    EXPECT_EQ(AS_Yonetim::musicOnOff, 0);
    EXPECT_EQ(rt->prefs().getInt(keys::musiconoff.name), 0);
    EXPECT_EQ(picture("musicOnOffB"), "musicOff");
    frames(5);
    EXPECT_FALSE(playing());
    tapMusicSwitch();
    frames(1);
    EXPECT_TRUE(playing());
}

TEST_F(MusicTest, NeverPlaysInTheTutorial) {
    frames(5);
    tap("playB");
    ASSERT_EQ(rt->sceneName(), "howtoplay");
    for (int i = 0; i < 60; ++i) {
        frames(1);
        EXPECT_FALSE(playing()) << "frame " << i;
    }
    EXPECT_EQ(AS_Yonetim::musicOnOff, 1);
}

// A player in any scene other than the two screens plays nothing, whatever the switch says.
TEST_F(MusicTest, APlayerOutsideTheTwoScreensStaysSilent) {
    stuckAllowed = "a scene that holds nothing but a music player";
    rt->registerScene("elsewhere", [](engine::Runtime& r, engine::Object& root) {
        game::addMusicPlayer(r, root, "musicMain");
    });
    load("elsewhere");
    frames(30);
    EXPECT_FALSE(playing());
    EXPECT_EQ(music()["volumeScale"], 0.0f);
}

TEST_F(MusicTest, TheSoundSwitchLeavesTheMusicAlone) {
    frames(1);
    tap("settingsB");
    tap("soundOnOffB");
    EXPECT_EQ(AS_Yonetim::soundOnOff, 0);
    frames(5);
    EXPECT_TRUE(playing());
    EXPECT_TRUE(rt->audio().played().empty()) << "the music is no one-shot";
}

// A short clip, so the loop shows in a few frames of an exact length.
class MusicLoopTest : public MusicTest {
  protected:
    void beforeStart() override { rt->audio().registerClip("musicMain", 0.5f, true); }
};

TEST_F(MusicLoopTest, TheClipIsStartedAgainInTheFrameItEnds) {
    const float dt = 0.125f;
    const float expected[] = {0, 0.125f, 0.25f, 0.375f, 0, 0.125f, 0.25f, 0.375f, 0};
    for (size_t i = 0; i < std::size(expected); ++i) {
        rt->frame(dt);
        EXPECT_TRUE(playing()) << "frame " << i;
        EXPECT_EQ(position(), expected[i]) << "frame " << i;
    }
}

}  // namespace
}  // namespace main_screen_test
