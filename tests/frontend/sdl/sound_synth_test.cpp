#include "frontend/sdl/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/values/sounds.h"

namespace game {
// Test names and messages show a clip by its name.
void PrintTo(const SoundClip& c, std::ostream* os) {
    *os << c.name;
}
}  // namespace game

namespace {

using frontend::synthesizeClip;

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

float rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0;
}

class EveryClip : public ::testing::TestWithParam<game::SoundClip> {};

TEST_P(EveryClip, HasExactlyItsLengthAndIsAudibleWithoutClipping) {
    const game::SoundClip& c = GetParam();
    ASSERT_TRUE(frontend::hasRecipe(c.name));
    // Music is long: one low rate shows its length as well as three would.
    std::vector<int> rates =
        c.music ? std::vector<int>{11025} : std::vector<int>{48000, 44100, 22050};
    for (int rate : rates) {
        SCOPED_TRACE(rate);
        std::vector<float> s = synthesizeClip(c.name, c.seconds, rate);
        EXPECT_EQ(s.size(), static_cast<size_t>(std::lround(c.seconds * rate)));
        EXPECT_LE(peak(s), 1.0f);
        EXPECT_GT(peak(s), 0.3f);
        for (float v : s) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST_P(EveryClip, EndsWithoutAClickOrLoopsSeamlessly) {
    const game::SoundClip& c = GetParam();
    const int rate = c.music ? 11025 : 48000;
    std::vector<float> s = synthesizeClip(c.name, c.seconds, rate);
    if (!c.music) {
        EXPECT_LT(std::fabs(s.back()), 0.01f);
        EXPECT_LT(std::fabs(s.front()), 0.05f);
        return;
    }
    // Across the loop point the wave moves no more than it does between any two neighbours.
    float biggestStep = 0;
    for (size_t i = 1; i < s.size(); ++i)
        biggestStep = std::max(biggestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), biggestStep);
    // And the music keeps playing to the end: its last second is not silent.
    EXPECT_GT(rms(s, s.size() - rate, s.size()), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Sounds, EveryClip, ::testing::ValuesIn(game::kSoundClips),
                         [](const auto& info) { return std::string(info.param.name); });

// The effects show the synthesis is the same every run; the music is long and made by the same
// code.
TEST(SoundSynth, EffectsAreTheSameEveryRun) {
    for (const auto& c : game::kSoundClips) {
        if (c.music) continue;
        EXPECT_EQ(synthesizeClip(c.name, c.seconds, 44100),
                  synthesizeClip(c.name, c.seconds, 44100))
            << c.name;
    }
}

TEST(SoundSynth, EffectsSoundDifferentFromEachOther) {
    std::vector<std::vector<float>> clips;
    for (const auto& c : game::kSoundClips)
        if (!c.music) clips.push_back(synthesizeClip(c.name, 0.09f, 48000));  // equal lengths
    for (size_t i = 0; i < clips.size(); ++i)
        for (size_t j = i + 1; j < clips.size(); ++j) {
            std::vector<float> d(clips[i].size());
            for (size_t k = 0; k < d.size(); ++k) d[k] = clips[i][k] - clips[j][k];
            EXPECT_GT(rms(d, 0, d.size()), 0.05f) << i << " vs " << j;
        }
}

// Music is streamed: any window of the loop, made on its own, is those frames of the whole clip,
// exactly, including windows that run round the seam or are longer than the loop.
struct Window {
    const char* name;
    size_t from, frames;
};

class MusicWindow : public ::testing::TestWithParam<Window> {
  protected:
    static constexpr int kRate = 11025;
    // The whole clips, made once for every window.
    static const std::vector<float>& whole(const game::SoundClip& c) {
        static std::map<std::string_view, std::vector<float>> made;
        auto it = made.find(c.name);
        if (it == made.end())
            it = made.emplace(c.name, synthesizeClip(c.name, c.seconds, kRate)).first;
        return it->second;
    }
};

TEST_P(MusicWindow, IsTheSameFramesOfTheWholeClip) {
    for (const auto& c : game::kSoundClips) {
        if (!c.music) continue;
        SCOPED_TRACE(c.name);
        const std::vector<float>& whole = MusicWindow::whole(c);
        std::vector<float> window(GetParam().frames);
        ASSERT_TRUE(frontend::synthesizeLoop(c.name, c.seconds, kRate, GetParam().from, window));
        for (size_t i = 0; i < window.size(); ++i)
            ASSERT_EQ(window[i], whole[(GetParam().from + i) % whole.size()]) << "frame " << i;
    }
}

constexpr size_t kLoopFrames = 16 * 11025;
INSTANTIATE_TEST_SUITE_P(Sounds, MusicWindow,
                         ::testing::Values(Window{"start", 0, 512}, Window{"offGrid", 1000, 333},
                                           Window{"midNote", 22050 + 7, 4096},
                                           Window{"roundTheSeam", kLoopFrames - 300, 700},
                                           Window{"pastTheEnd", kLoopFrames + 5, 100},
                                           Window{"longerThanTheLoop", 9, kLoopFrames + 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// A loop is scaled by a stored peak, not its own: the stored one must still be the song's.
TEST(SoundSynth, MusicPeaksAtItsLevel) {
    for (const auto& c : game::kSoundClips) {
        if (c.music) {
            EXPECT_NEAR(peak(synthesizeClip(c.name, c.seconds, 11025)), 0.55f, 0.02f) << c.name;
        }
    }
}

TEST(SoundSynth, OnlyMusicIsMadeInWindows) {
    std::vector<float> window(10, 1.0f);
    EXPECT_FALSE(frontend::synthesizeLoop("tikses", 0.09f, 48000, 0, window));
    EXPECT_FALSE(frontend::synthesizeLoop("noSuchClip", 1, 48000, 0, window));
    EXPECT_EQ(peak(window), 0.0f);
}

TEST(SoundSynth, OddRequestsGiveSilenceOfTheRightLength) {
    struct Case {
        const char* name;
        float seconds;
        int rate;
        size_t frames;
    } cases[] = {{"noSuchClip", 0.5f, 1000, 500},
                 {"tikses", 0, 48000, 0},
                 {"tikses", -1, 48000, 0},
                 {"tikses", 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " for " + std::to_string(c.seconds) + " s at " +
                     std::to_string(c.rate) + " Hz");
        std::vector<float> s = synthesizeClip(c.name, c.seconds, c.rate);
        EXPECT_EQ(s.size(), c.frames);
        if (std::string(c.name) == "noSuchClip") {
            EXPECT_EQ(peak(s), 0.0f);
        }
    }
}

}  // namespace
