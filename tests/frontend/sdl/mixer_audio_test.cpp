#include "frontend/sdl/mixer_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "game/sounds.h"

namespace {

using frontend::MixerAudio;

// A few short clips, so the tests do not wait for sixteen seconds of music to be made.
const std::vector<game::SoundClip> kShortClips = {{"tikses", 0.09f, false},
                                                  {"gameOverSound", 1.4f, false},
                                                  {"musicMain", 1.0f, true},
                                                  {"musicGame", 1.0f, true}};

// SDL's dummy audio driver (set for every test) plays in real time without a device. The device
// and its clips are made once for the suite; every test stops what it plays.
class MixerAudioTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        log = new engine::Log;
        audio = MixerAudio::open(*log, kShortClips).release();
        if (audio) audio->waitUntilReady();
    }
    static void TearDownTestSuite() {
        delete audio;
        delete log;
        audio = nullptr;
        log = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(audio, nullptr) << (log->pending().empty() ? "" : log->pending()[0]);
    }
    static engine::Log* log;
    static MixerAudio* audio;
};
engine::Log* MixerAudioTest::log = nullptr;
MixerAudio* MixerAudioTest::audio = nullptr;

TEST_F(MixerAudioTest, EveryClipAskedForIsMade) {
    EXPECT_TRUE(audio->ready());
    for (const auto& c : kShortClips) EXPECT_TRUE(audio->hasClip(std::string(c.name))) << c.name;
    EXPECT_GT(audio->frequency(), 0);
    EXPECT_TRUE(log->pending().empty());
}

TEST_F(MixerAudioTest, PauseResumeAndStopReachTheVoiceOnly) {
    audio->play(1, "musicGame", 0.5f, true);
    audio->play(2, "gameOverSound", 1, false);
    EXPECT_TRUE(audio->isPlaying(1));
    EXPECT_TRUE(audio->isPlaying(2));
    audio->pause(1);
    // The mixer still calls a paused channel playing; we do not.
    EXPECT_FALSE(audio->isPlaying(1));
    EXPECT_TRUE(audio->isPaused(1));
    EXPECT_TRUE(audio->isPlaying(2));
    audio->setVolume(1, 0.2f);
    audio->resume(1);
    EXPECT_TRUE(audio->isPlaying(1));
    EXPECT_FALSE(audio->isPaused(1));
    audio->stop(1);
    EXPECT_FALSE(audio->isPlaying(1));
    EXPECT_TRUE(audio->isPlaying(2));
    audio->stop(2);
    EXPECT_FALSE(audio->isPlaying(2));
}

TEST_F(MixerAudioTest, ANewLoopReplacesTheVoicesOldOneButOneShotsOverlap) {
    audio->play(3, "musicMain", 1, true);
    audio->play(3, "musicGame", 1, true);
    audio->play(3, "tikses", 1, false);
    audio->play(3, "tikses", 1, false);
    int channels = 0;
    for (int ch = 0; ch < MixerAudio::kMixChannels; ++ch)
        if (Mix_Playing(ch)) ++channels;
    EXPECT_EQ(channels, 3);
    audio->stop(3);
    EXPECT_FALSE(audio->isPlaying(3));
}

// The music player plays its clip through once and starts it again at the end: the new start
// replaces what is left of the old one on that voice, and one-shots stay out of it.
TEST_F(MixerAudioTest, AMusicClipPlayedOnceReplacesTheVoicesEarlierOne) {
    audio->play(5, "musicMain", 1, false);
    audio->play(5, "tikses", 1, false);
    audio->play(5, "musicMain", 0.7f, false);
    int channels = 0;
    for (int ch = 0; ch < MixerAudio::kMixChannels; ++ch)
        if (Mix_Playing(ch)) ++channels;
    EXPECT_EQ(channels, 2);
    audio->pause(5);
    EXPECT_FALSE(audio->isPlaying(5));
    EXPECT_TRUE(audio->isPaused(5));
    audio->resume(5);
    EXPECT_TRUE(audio->isPlaying(5));
    audio->stop(5);
    EXPECT_FALSE(audio->isPlaying(5));
}

TEST_F(MixerAudioTest, UnknownClipsAndVoicesAreIgnored) {
    audio->play(4, "noSuchClip", 1, false);
    audio->play(4, "noSuchClip", 1, true);
    EXPECT_FALSE(audio->isPlaying(4));
    audio->pause(99);
    audio->resume(99);
    audio->stop(99);
    audio->setVolume(99, 2);
    EXPECT_FALSE(audio->isPlaying(99));
}

// Music asked for before the worker has made it is not lost: it starts once its clip is there,
// played through once as asked, and a pause asked for meanwhile holds.
TEST(MixerAudio, MusicAskedForBeforeItsClipIsMadeStartsWhenItIs) {
    engine::Log log;
    // Sixteen seconds of music take the worker far longer than the calls below.
    auto audio = MixerAudio::open(log, {{"tikses", 0.09f, false}, {"musicMain", 16.0f, true}});
    ASSERT_NE(audio, nullptr);
    audio->play(1, "musicMain", 1, false);
    audio->play(2, "musicMain", 1, false);
    audio->pause(2);
    if (!audio->hasClip("musicMain")) {
        EXPECT_FALSE(audio->isPlaying(1));
    }
    audio->waitUntilReady();
    EXPECT_TRUE(audio->isPlaying(1));
    EXPECT_FALSE(audio->isPlaying(2));
    EXPECT_TRUE(audio->isPaused(2));
    audio->stop(1);
    audio->stop(2);
}

TEST(MixerAudio, NoDeviceMeansSilenceSaidOnce) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Log log;
    EXPECT_EQ(MixerAudio::open(log, kShortClips), nullptr);
    EXPECT_EQ(MixerAudio::open(log, kShortClips), nullptr);
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_EQ(log.pending().size(), 1u);
    EXPECT_NE(log.pending()[0].find("runs silent"), std::string::npos);
}

TEST(MixerAudio, SamplesAreWrittenInTheDevicesFormat) {
    std::vector<float> mono = {1, -1, 0};
    std::vector<uint8_t> s16 = frontend::toDeviceFormat(mono, AUDIO_S16SYS, 2);
    ASSERT_EQ(s16.size(), 12u);
    int16_t first[2];
    std::memcpy(first, s16.data(), 4);
    EXPECT_EQ(first[0], 32767);
    EXPECT_EQ(first[1], 32767);
    std::vector<uint8_t> f32 = frontend::toDeviceFormat({0.5f, 2}, AUDIO_F32SYS, 1);
    ASSERT_EQ(f32.size(), 8u);
    float v[2];
    std::memcpy(v, f32.data(), 8);
    EXPECT_EQ(v[0], 0.5f);
    EXPECT_EQ(v[1], 1.0f);  // clamped
    EXPECT_TRUE(frontend::toDeviceFormat(mono, AUDIO_U16LSB, 2).empty());
    EXPECT_TRUE(frontend::toDeviceFormat(mono, AUDIO_S16SYS, 0).empty());
}

}  // namespace
