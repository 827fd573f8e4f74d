// No click from the mixer: at a device's rate, every start, stop, pause, resume, replacement and
// volume change, and the music's loop seam, steps from one sample to the next by no more than the
// music's own largest step; and each fade is over in kFadeSeconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "frontend/sdl/sound_mixer.h"
#include "frontend/sdl/sound_synth.h"

namespace {

using frontend::DeviceFormat;
using frontend::SoundMixer;

constexpr DeviceFormat kDevice{48000, AUDIO_S16SYS, 2};
const std::vector<game::SoundClip> kClips = {{"musicMain", 1.0f, true}, {"musicGame", 1.0f, true}};

// The largest step between neighbouring samples of the whole loop at full volume, the seam
// from its last sample to its first left out.
int ordinaryStep(const char* clip) {
    std::vector<float> mono(kDevice.frequency);
    frontend::synthesizeLoop(clip, 1.0f, kDevice.frequency, 0, mono);
    int most = 0;
    for (size_t i = 1; i < mono.size(); ++i)
        most = std::max(most, std::abs(static_cast<int>(std::lround(mono[i] * 32767)) -
                                       static_cast<int>(std::lround(mono[i - 1] * 32767))));
    return most;
}

class MixerFadesTest : public ::testing::Test {
  protected:
    // Mixes `frames` more frames a device buffer at a time, keeping the left channel.
    void run(size_t frames) {
        std::vector<int16_t> buffer(512 * 2);
        for (size_t done = 0; done < frames; done += 512) {
            std::fill(buffer.begin(), buffer.end(), 0);
            mixer.mix(reinterpret_cast<uint8_t*>(buffer.data()),
                      static_cast<int>(buffer.size() * sizeof(int16_t)));
            for (size_t i = 0; i < buffer.size(); i += 2) heard.push_back(buffer[i]);
        }
    }
    int largestStep(size_t from, size_t to) const {
        int most = 0;
        for (size_t i = std::max<size_t>(from, 1); i < std::min(to, heard.size()); ++i)
            most = std::max(most, std::abs(heard[i] - heard[i - 1]));
        return most;
    }
    static size_t fadeFrames() {
        return static_cast<size_t>(SoundMixer::kFadeSeconds * kDevice.frequency + 0.5f);
    }

    engine::Log log;
    SoundMixer mixer{kDevice, kClips, log};
    std::vector<int16_t> heard;
};

TEST(MixerSeamTest, TheLoopsSeamStepsNoMoreThanTheMusicDoesElsewhere) {
    for (const char* clip : {"musicMain", "musicGame"}) {
        std::vector<float> mono(kDevice.frequency);
        frontend::synthesizeLoop(clip, 1.0f, kDevice.frequency, 0, mono);
        const int seam = std::abs(static_cast<int>(std::lround(mono.front() * 32767)) -
                                  static_cast<int>(std::lround(mono.back() * 32767)));
        EXPECT_LE(seam, ordinaryStep(clip)) << clip;
    }
}

struct Switch {
    const char* name;
    std::function<void(SoundMixer&)> act;
    bool endsSilent;
};

class MixerSwitchTest : public MixerFadesTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(MixerSwitchTest, StepsNoMoreThanTheMusicAndIsOverInAFade) {
    const Switch& sw = GetParam();
    const int ordinary = std::max(ordinaryStep("musicMain"), ordinaryStep("musicGame"));
    mixer.play(1, "musicMain", 1, false);
    run(24000);  // half a second in: full level
    const size_t at = heard.size();
    sw.act(mixer);
    run(4096);
    EXPECT_LE(largestStep(0, heard.size()), ordinary)
        << "the largest step, from the start on, against the music's own " << ordinary;
    if (sw.endsSilent) {
        const size_t over = at + fadeFrames() + 2;
        EXPECT_EQ(largestStep(over, heard.size()), 0) << "still sounding after the fade";
        EXPECT_TRUE(std::all_of(heard.begin() + static_cast<long>(over), heard.end(),
                                [](int16_t v) { return v == 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, MixerSwitchTest,
    ::testing::Values(Switch{"Start", [](SoundMixer&) {}, false},
                      Switch{"Pause", [](SoundMixer& m) { m.pause(1); }, true},
                      Switch{"Stop", [](SoundMixer& m) { m.stop(1); }, true},
                      Switch{"PauseThenResume",
                             [](SoundMixer& m) {
                                 m.pause(1);
                                 m.resume(1);
                             },
                             false},
                      Switch{"ReplacedByOtherMusic",
                             [](SoundMixer& m) { m.play(1, "musicGame", 1, false); }, false},
                      Switch{"VolumeDown", [](SoundMixer& m) { m.setVolume(1, 0.2f); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A resume after the pause has faded out comes back in as gently.
TEST_F(MixerFadesTest, AResumeAfterASilentPauseFadesBackIn) {
    const int ordinary = ordinaryStep("musicMain");
    mixer.play(1, "musicMain", 1, false);
    run(24000);
    mixer.pause(1);
    run(2048);
    mixer.resume(1);
    run(4096);
    EXPECT_LE(largestStep(0, heard.size()), ordinary);
}

}  // namespace
