#include "frontend/sdl/mixer_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/sdl/sound_synth.h"
#include "game/values/sounds.h"

namespace {

using frontend::DeviceFormat;
using frontend::MixerAudio;
using frontend::SoundMixer;

// A few short clips, so the tests do not make sixteen seconds of music.
const std::vector<game::SoundClip> kShortClips = {{"tikses", 0.09f, false},
                                                  {"gameOverSound", 1.4f, false},
                                                  {"musicMain", 1.0f, true},
                                                  {"musicGame", 1.0f, true}};

// The mixer without a device: the test plays the audio thread, a buffer at a time, and reads
// back exactly what the device would get.
class SoundMixerTest : public ::testing::Test {
  protected:
    static constexpr DeviceFormat kFormat{8000, AUDIO_S16SYS, 2};
    static constexpr size_t kFrames = 8000;  // musicMain's length here

    // The next `frames` frames the device gets.
    std::vector<int16_t> mix(size_t frames) {
        std::vector<int16_t> out(frames * 2, 0);
        mixer.mix(reinterpret_cast<uint8_t*>(out.data()), static_cast<int>(out.size() * 2));
        return out;
    }
    // What the device should get for frames [from, from + n) of the music clip, at a volume.
    static std::vector<int16_t> expected(const char* clip, size_t from, size_t n, int volume) {
        std::vector<float> mono(n);
        frontend::synthesizeLoop(clip, 1.0f, kFormat.frequency, from, mono);
        std::vector<uint8_t> pcm = frontend::toDeviceFormat(mono, kFormat.format, 2);
        std::vector<int16_t> out(n * 2, 0);
        SDL_MixAudioFormat(reinterpret_cast<uint8_t*>(out.data()), pcm.data(), kFormat.format,
                           static_cast<Uint32>(pcm.size()), volume);
        return out;
    }
    static std::vector<int16_t> silence(size_t frames) { return std::vector<int16_t>(frames * 2); }
    static size_t fadeFrames() {
        return static_cast<size_t>(SoundMixer::kFadeSeconds * kFormat.frequency + 0.5f);
    }
    // The last `frames` frames of a mix.
    static std::vector<int16_t> tail(const std::vector<int16_t>& v, size_t frames) {
        return {v.end() - static_cast<long>(frames * 2), v.end()};
    }
    // The largest difference of two mixes, leaving out their first `skip` frames (a fade in).
    static int largestDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b,
                                 size_t skip) {
        int most = a.size() == b.size() ? 0 : 1 << 16;
        for (size_t i = skip * 2; i < std::min(a.size(), b.size()); ++i)
            most = std::max(most, std::abs(a[i] - b[i]));
        return most;
    }

    engine::Log log;
    SoundMixer mixer{kFormat, kShortClips, log};
};

// Music is made as it plays, in pieces that join seamlessly: round the loop's seam, across a
// pause, and whatever size the device's buffers are. Past its fade in it is the synthesised loop
// (to a step of rounding: the volume is applied before the samples are rounded).
TEST_F(SoundMixerTest, StreamedMusicIsTheSynthesisedLoopFrameForFrame) {
    mixer.play(1, "musicMain", 1, true);
    const size_t fade = fadeFrames();
    std::vector<int16_t> heard = mix(3000);
    EXPECT_LE(largestDifference(heard, expected("musicMain", 0, 3000, 128), fade), 1);
    mixer.pause(1);
    heard = mix(700);
    EXPECT_EQ(silence(700 - fade - 1), tail(heard, 700 - fade - 1)) << "silent once faded out";
    mixer.resume(1);
    // Resumed where its fade out left it: 3000 + fade frames on.
    const size_t from = 3000 + fade + 1;
    heard = mix(5500);
    EXPECT_LE(largestDifference(heard, expected("musicMain", from, 5500, 128), fade), 1);
}

// Music loops in the mixer on the device's count of samples: the game's player starting it
// again on its own clock finds it playing and leaves it be, so nothing is cut and nothing waits.
TEST_F(SoundMixerTest, MusicLoopsOnTheDevicesOwnCountAndAStartAgainLeavesItPlaying) {
    mixer.play(1, "musicMain", 1, false);
    std::vector<int16_t> heard = mix(kFrames + 400);
    EXPECT_TRUE(mixer.isPlaying(1));
    std::vector<int16_t> want = expected("musicMain", 0, kFrames, 128);
    std::vector<int16_t> wrap = expected("musicMain", 0, 400, 128);
    want.insert(want.end(), wrap.begin(), wrap.end());
    EXPECT_LE(largestDifference(heard, want, fadeFrames()), 1);
    mixer.play(1, "musicMain", 1, false);  // the player's start again
    heard = mix(600);
    EXPECT_LE(largestDifference(heard, expected("musicMain", 400, 600, 128), 0), 1)
        << "went on where it was";
    EXPECT_EQ(mixer.sounding(), 1);
}

// Nothing is made ahead: music is at once ready, with no samples of its own held beyond one
// piece (only its notes), and an effect is made when first played.
TEST_F(SoundMixerTest, MemoryHeldIsOnePieceOfMusicAndTheEffectsPlayed) {
    EXPECT_TRUE(mixer.hasClip("musicMain"));
    EXPECT_FALSE(mixer.hasClip("tikses"));
    EXPECT_EQ(mixer.effectBytes(), 0u);
    mixer.play(1, "musicMain", 1, true);
    mixer.play(2, "musicGame", 1, true);
    mix(kFrames);
    mixer.play(3, "tikses", 1, false);
    EXPECT_TRUE(mixer.hasClip("tikses"));
    // tikses: 0.09 s of mono 16-bit samples.
    EXPECT_EQ(mixer.effectBytes(), 720u * 2);
    EXPECT_LE(mixer.musicBytes(), SoundMixer::kPieceFrames * (4 + 2 * 2) + 2 * 64 * 1024);
    EXPECT_FALSE(mixer.hasClip("gameOverSound"));
}

// An effect sounds as its synthesised samples on every channel, and ends on its own.
TEST_F(SoundMixerTest, AnEffectPlaysItsSamplesOnceAndEnds) {
    std::vector<float> mono = frontend::synthesizeClip("tikses", 0.09f, kFormat.frequency);
    std::vector<uint8_t> pcm = frontend::toDeviceFormat(mono, kFormat.format, 2);
    std::vector<int16_t> want(mono.size() * 2 + 200, 0);
    SDL_MixAudioFormat(reinterpret_cast<uint8_t*>(want.data()), pcm.data(), kFormat.format,
                       static_cast<Uint32>(pcm.size()), 77);
    mixer.play(4, "tikses", 77 / 128.0f, false);
    EXPECT_TRUE(mixer.isPlaying(4));
    EXPECT_LE(largestDifference(mix(mono.size() + 100), want, 0), 1);
    EXPECT_FALSE(mixer.isPlaying(4));
    EXPECT_EQ(mixer.sounding(), 0);
}

TEST_F(SoundMixerTest, PauseResumeAndStopReachTheVoiceOnly) {
    mixer.play(1, "musicGame", 0.5f, true);
    mixer.play(2, "gameOverSound", 1, false);
    EXPECT_TRUE(mixer.isPlaying(1));
    EXPECT_TRUE(mixer.isPlaying(2));
    mixer.pause(1);
    EXPECT_FALSE(mixer.isPlaying(1));
    EXPECT_TRUE(mixer.isPaused(1));
    EXPECT_TRUE(mixer.isPlaying(2));
    mixer.setVolume(1, 0.2f);
    mixer.resume(1);
    EXPECT_TRUE(mixer.isPlaying(1));
    EXPECT_FALSE(mixer.isPaused(1));
    mixer.stop(1);
    EXPECT_FALSE(mixer.isPlaying(1));
    EXPECT_TRUE(mixer.isPlaying(2));
    mixer.stop(2);
    EXPECT_FALSE(mixer.isPlaying(2));
}

// A voice has one lasting sound: a new loop, or a music clip played once, replaces it; one-shots
// overlap and stay out of it.
TEST_F(SoundMixerTest, ANewLastingSoundReplacesTheVoicesOldOneButOneShotsOverlap) {
    struct Case {
        const char* first;
        bool firstLoops;
        const char* second;
        bool secondLoops;
    } cases[] = {{"musicMain", true, "musicGame", true},
                 {"musicMain", false, "musicMain", false},
                 {"musicMain", true, "tikses", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        mixer.play(3, c.first, 1, c.firstLoops);
        mixer.play(3, "tikses", 1, false);
        mixer.play(3, c.second, 0.7f, c.secondLoops);
        mixer.play(3, "tikses", 1, false);
        EXPECT_EQ(mixer.sounding(), 3);
        mixer.stop(3);
        EXPECT_EQ(mixer.sounding(), 0);
    }
}

TEST_F(SoundMixerTest, UnknownClipsAndVoicesAreIgnored) {
    mixer.play(4, "noSuchClip", 1, false);
    mixer.play(4, "noSuchClip", 1, true);
    EXPECT_FALSE(mixer.isPlaying(4));
    mixer.pause(99);
    mixer.resume(99);
    mixer.stop(99);
    mixer.setVolume(99, 2);
    EXPECT_FALSE(mixer.isPlaying(99));
    EXPECT_EQ(mix(100), silence(100));
}

TEST_F(SoundMixerTest, SoundsBeyondTheMostAreSkippedAndSaidOnce) {
    for (int i = 0; i < SoundMixer::kMostSounds + 3; ++i) mixer.play(1, "tikses", 1, false);
    EXPECT_EQ(mixer.sounding(), SoundMixer::kMostSounds);
    ASSERT_EQ(log.pending().size(), 1u);
    EXPECT_NE(log.pending()[0].find("busy"), std::string::npos);
}

// The real device, through SDL's dummy driver (set for every test), which plays in real time.
TEST(MixerAudio, PlaysOnTheDevice) {
    engine::Log log;
    auto audio = MixerAudio::open(log, kShortClips);
    ASSERT_NE(audio, nullptr) << (log.pending().empty() ? "" : log.pending()[0]);
    EXPECT_GT(audio->frequency(), 0);
    EXPECT_TRUE(audio->deviceOpen()) << "open from the start, so the first sound waits on nothing";
    audio->play(1, "musicMain", 1, true);
    audio->play(2, "tikses", 1, false);
    EXPECT_TRUE(audio->isPlaying(1));
    audio->pause(1);
    EXPECT_TRUE(audio->isPaused(1));
    EXPECT_TRUE(log.pending().empty());
    // Closing goes on beside whatever comes next, and the destructor waits for it.
    audio->beginClose();
    audio->beginClose();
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

// Sounds that add up past full scale clip at it, as SDL mixes a channel, in every channel.
struct Channels {
    const char* name;
    int count;
};
class MixerClipTest : public ::testing::TestWithParam<Channels> {};

TEST_P(MixerClipTest, LoudSoundsTogetherClipAsSDLMixesThem) {
    const int channels = GetParam().count;
    const DeviceFormat format{8000, AUDIO_S16SYS, channels};
    engine::Log log;
    SoundMixer mixer{format, kShortClips, log};
    const std::vector<float> mono = frontend::synthesizeClip("gameOverSound", 1.4f, 8000);
    const std::vector<uint8_t> pcm = frontend::toDeviceFormat(mono, AUDIO_S16SYS, channels);
    std::vector<int16_t> expected(pcm.size() / 2, 0);
    for (int voice = 1; voice <= 3; ++voice) {
        mixer.play(voice, "gameOverSound", 1, false);
        SDL_MixAudioFormat(reinterpret_cast<uint8_t*>(expected.data()), pcm.data(), AUDIO_S16SYS,
                           static_cast<Uint32>(pcm.size()), SDL_MIX_MAXVOLUME);
    }
    std::vector<int16_t> got(expected.size(), 0);
    // In odd-sized buffers, so the pieces end anywhere.
    for (size_t at = 0; at < got.size();) {
        const size_t n = std::min<size_t>(777 * static_cast<size_t>(channels), got.size() - at);
        mixer.mix(reinterpret_cast<uint8_t*>(got.data() + at), static_cast<int>(n * 2));
        at += n;
    }
    EXPECT_EQ(got, expected);
    EXPECT_NE(std::find(got.begin(), got.end(), int16_t{32767}), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), int16_t{-32768}), got.end());
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixerClipTest,
                         ::testing::Values(Channels{"mono", 1}, Channels{"stereo", 2},
                                           Channels{"sixChannels", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
