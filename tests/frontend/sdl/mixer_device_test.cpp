// When the mixer lets its device go and when it wants it back, to the frame: the mixer without a
// device, the test playing the audio thread (one frame at a time while it waits for the device
// to go), and a stand-in for the device that notes each call with the frames mixed by then.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend/sdl/sound_mixer.h"

namespace {

using frontend::DeviceFormat;
using frontend::SoundMixer;

constexpr DeviceFormat kFormat{8000, AUDIO_S16SYS, 2};
constexpr size_t kHold = static_cast<size_t>(SoundMixer::kHoldSeconds * 8000);
constexpr size_t kEffect = 720;        // tikses: 0.09 s
constexpr size_t kLongEffect = 11200;  // gameOverSound: 1.4 s
const std::vector<game::SoundClip> kClips = {
    {"tikses", 0.09f, false}, {"gameOverSound", 1.4f, false}, {"musicMain", 1.0f, true}};

class ProbedMixer : public SoundMixer {
  public:
    explicit ProbedMixer(engine::Log& log) : SoundMixer(kFormat, kClips, log) {}

    // Mixes `frames` frames in device buffers of `buffer` frames; returns what was heard, left
    // channel.
    std::vector<int16_t> run(size_t frames, size_t buffer = 512) {
        std::vector<int16_t> heard;
        std::vector<int16_t> b;
        for (size_t done = 0; done < frames;) {
            const size_t n = std::min(buffer, frames - done);
            b.assign(n * 2, 0);
            mixed += n;  // before mix(): a call it makes lands on the buffer's last frame
            mix(reinterpret_cast<uint8_t*>(b.data()), static_cast<int>(b.size() * 2));
            for (size_t i = 0; i < b.size(); i += 2) heard.push_back(b[i]);
            done += n;
        }
        return heard;
    }
    // Mixes a frame at a time (each call then lands on the frame it belongs to) until the
    // device is let go; the frames mixed by then, or 0 if it never is.
    size_t runUntilReleased(size_t most) {
        for (size_t i = 0; i < most && releasedAt.empty(); ++i) run(1, 1);
        return releasedAt.empty() ? 0 : releasedAt.back();
    }

    size_t mixed = 0;
    std::vector<size_t> releasedAt, wantedAt;

  protected:
    void releaseDevice() override { releasedAt.push_back(mixed); }
    void wantDevice() override {
        // Called with the mixer's lock let go: reading the mixer here must not wait.
        EXPECT_FALSE(deviceReleased());
        wantedAt.push_back(mixed);
    }
};

class MixerDeviceTest : public ::testing::Test {
  protected:
    engine::Log log;
    ProbedMixer mixer{log};
};

// A stretch of play and the frame its quiet begins at; the device goes kHold frames after it.
struct Quiet {
    const char* name;
    std::function<void(ProbedMixer&)> act;
    size_t quietFrom;
    size_t slack;  // frames a fade may take beyond its nominal length
};

class QuietTest : public MixerDeviceTest, public ::testing::WithParamInterface<Quiet> {};

TEST_P(QuietTest, TheDeviceGoesAfterTheHoldOfQuietAndNotAFrameBefore) {
    GetParam().act(mixer);
    const size_t at = mixer.runUntilReleased(GetParam().quietFrom + kHold + 1000);
    ASSERT_NE(at, 0u) << "never let go";
    EXPECT_GE(at, GetParam().quietFrom + kHold);
    EXPECT_LE(at, GetParam().quietFrom + kHold + GetParam().slack);
    EXPECT_TRUE(mixer.deviceReleased());
    mixer.run(3 * kHold);
    EXPECT_EQ(mixer.releasedAt.size(), 1u) << "let go once";
    EXPECT_TRUE(mixer.wantedAt.empty());
}

const size_t kFade = static_cast<size_t>(SoundMixer::kFadeSeconds * 8000 + 0.5f);

INSTANTIATE_TEST_SUITE_P(
    Mixer, QuietTest,
    ::testing::Values(Quiet{"NothingPlayed", [](ProbedMixer&) {}, 0, 0},
                      Quiet{"AnEffectEnds", [](ProbedMixer& m) { m.play(1, "tikses", 1, false); },
                            kEffect, 0},
                      Quiet{"TheLongerOfTwoEffects",
                            [](ProbedMixer& m) {
                                m.play(1, "gameOverSound", 1, false);
                                m.run(500);
                                m.play(2, "tikses", 1, false);
                            },
                            kLongEffect, 0},
                      Quiet{"AnEffectAfterAQuietStretch",
                            [](ProbedMixer& m) {
                                m.run(kHold - 10);
                                m.play(1, "tikses", 1, false);
                            },
                            kHold - 10 + kEffect, 0},
                      Quiet{"MusicPausedFadesOut",
                            [](ProbedMixer& m) {
                                m.play(1, "musicMain", 1, false);
                                m.run(2000);
                                m.pause(1);
                            },
                            2000 + kFade, 2},
                      Quiet{"MusicStoppedFadesOut",
                            [](ProbedMixer& m) {
                                m.play(1, "musicMain", 1, false);
                                m.run(12000);  // round the loop's seam
                                m.stop(1);
                            },
                            12000 + kFade, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Music keeps the device: it plays on round its loop however long the screen is left alone.
TEST_F(MixerDeviceTest, PlayingMusicNeverLetsTheDeviceGo) {
    mixer.play(1, "musicMain", 1, false);
    mixer.run(4 * kHold);
    mixer.pause(1);
    mixer.run(kHold / 2);
    mixer.resume(1);  // back before the hold is over
    mixer.run(4 * kHold);
    EXPECT_TRUE(mixer.releasedAt.empty());
    EXPECT_TRUE(mixer.wantedAt.empty()) << "never let go, so never wanted back";
}

// Once let go, the device is wanted back by the first call that makes a sound heard, at that
// call, and once; the calls that silence or change nothing leave it be.
struct Wake {
    const char* name;
    std::function<void(ProbedMixer&)> act;
    bool wanted;
};

class WakeTest : public MixerDeviceTest, public ::testing::WithParamInterface<Wake> {};

TEST_P(WakeTest, OnlyASoundHeardWantsTheDeviceBack) {
    mixer.play(1, "musicMain", 1, false);
    mixer.run(1000);
    mixer.pause(1);
    const size_t at = mixer.runUntilReleased(2 * kHold);
    ASSERT_NE(at, 0u);
    GetParam().act(mixer);
    EXPECT_EQ(mixer.wantedAt, GetParam().wanted ? std::vector<size_t>{at} : std::vector<size_t>{});
    EXPECT_EQ(mixer.deviceReleased(), !GetParam().wanted);
    mixer.play(2, "tikses", 1, false);  // a second sound asks nothing more
    mixer.resume(1);
    EXPECT_EQ(mixer.wantedAt.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, WakeTest,
    ::testing::Values(
        Wake{"AnEffect", [](ProbedMixer& m) { m.play(3, "tikses", 1, false); }, true},
        Wake{"TheMusicResumed", [](ProbedMixer& m) { m.resume(1); }, true},
        Wake{"OtherMusicOnTheVoice", [](ProbedMixer& m) { m.play(1, "musicMain", 1, true); }, true},
        Wake{"APauseAgain", [](ProbedMixer& m) { m.pause(1); }, false},
        Wake{"AStop", [](ProbedMixer& m) { m.stop(1); }, false},
        Wake{"AVolume", [](ProbedMixer& m) { m.setVolume(1, 0.3f); }, false},
        Wake{"AResumeOfAnotherVoice", [](ProbedMixer& m) { m.resume(7); }, false},
        Wake{"AnUnknownClip", [](ProbedMixer& m) { m.play(3, "noSuchClip", 1, false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The music's place does not depend on the device: paused, let go and resumed, it goes on
// exactly as a pause too short to let the device go does.
TEST_F(MixerDeviceTest, MusicResumesWhereItPausedWhetherOrNotTheDeviceWent) {
    ProbedMixer brief{log};
    for (ProbedMixer* m : {&mixer, &brief}) {
        m->play(1, "musicMain", 0.8f, false);
        m->run(3000);
        m->pause(1);
    }
    ASSERT_NE(mixer.runUntilReleased(2 * kHold), 0u);
    mixer.run(5000);  // a device slow to close goes on asking for buffers: nothing moves
    brief.run(100);
    EXPECT_FALSE(brief.deviceReleased());
    mixer.resume(1);
    brief.resume(1);
    EXPECT_EQ(mixer.run(6000), brief.run(6000));
}

}  // namespace
