// The sound switch over every effect of the game: off, nothing plays and nothing waits to play
// later; the music is not an effect and follows only its own switch.
#include "game/mainscreen/sound_effects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio.h"
#include "engine/components.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/values/sounds.h"

namespace {

class SoundSwitch : public ::testing::Test {
  protected:
    void SetUp() override {
        AS_Yonetim::resetStatics();
        for (const auto& c : game::kSoundClips)
            audio.registerClip(std::string(c.name), c.seconds, c.music);
    }
    void TearDown() override { AS_Yonetim::resetStatics(); }
    engine::Audio audio;
    engine::AudioSource source{audio};
};

TEST_F(SoundSwitch, OffNoEffectPlaysAndNoneSoundsWhenItComesBackOn) {
    AS_Yonetim::soundOnOff = 0;
    int effects = 0;
    for (const auto& c : game::kSoundClips) {
        if (c.music) continue;
        ++effects;
        EXPECT_FALSE(game::playEffect(&source, std::string(c.name), 0.6f)) << c.name;
    }
    EXPECT_EQ(effects, 8);
    EXPECT_TRUE(audio.played().empty());
    EXPECT_FALSE(source.isPlaying());

    AS_Yonetim::soundOnOff = 1;
    audio.advance(0.1f);
    EXPECT_TRUE(audio.played().empty()) << "nothing was kept for later";
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(game::playEffect(&source, "tikses", 0.6f));
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].clip, "tikses");
}

// Like every switch value other than 0 and 1, a broken sound switch plays nothing.
TEST_F(SoundSwitch, AnyValueButOneIsSilent) {
    for (int32_t v : {0, 2, -1}) {
        AS_Yonetim::soundOnOff = v;
        EXPECT_FALSE(game::playEffect(&source, "mergeSes", 0.3f)) << v;
    }
    EXPECT_TRUE(audio.played().empty());
}

}  // namespace
