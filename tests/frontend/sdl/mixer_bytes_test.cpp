// The bytes the device gets for a whole session, pinned: the menu's music, a game with throws,
// merges and a chain over its own music, pauses, a looped effect, a switch of songs and the loop
// running round its end. Any change to what is heard changes the digest; a faster mixer or synth
// must leave it as it is. A deliberate change of the sound records the new digests here.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "frontend/sdl/sound_mixer.h"
#include "game/values/sounds.h"

namespace {

using frontend::DeviceFormat;
using frontend::SoundMixer;

// What the game asks of the mixer, at a time in frames of 48 kHz.
struct Call {
    size_t at;
    enum Kind { Play, Loop, Pause, Resume, Stop, Volume } kind;
    int voice;
    const char* clip;
    float volume;
};

constexpr size_t kSecond = 48000;

// A session of 19 s. Voice 0 is the music, 1 the effects, 2 a looped effect.
const std::vector<Call> kSession = {
    {0, Call::Play, 0, "musicMain", 0.8f},
    {kSecond / 2, Call::Play, 1, "tikses", 1.0f},
    {kSecond * 3 / 4, Call::Volume, 0, "", 0.4f},
    {kSecond, Call::Play, 0, "musicGame", 0.7f},  // the game starts: one song fades to the next
    {kSecond * 3 / 2, Call::Play, 1, "tikses", 1.0f},
    {kSecond * 2, Call::Play, 1, "tikses", 0.9f},
    {kSecond * 2 + 4000, Call::Play, 1, "mergeSes", 1.0f},
    // A chain: merges close together, the praise and the burst over them.
    {kSecond * 3, Call::Play, 1, "tikses", 1.0f},
    {kSecond * 3 + 3000, Call::Play, 1, "mergeSes", 1.0f},
    {kSecond * 3 + 9000, Call::Play, 1, "mergeSes", 1.0f},
    {kSecond * 3 + 15000, Call::Play, 1, "mergeSes", 1.0f},
    {kSecond * 3 + 21000, Call::Play, 1, "mergeSes", 1.0f},
    {kSecond * 3 + 27000, Call::Play, 1, "mergeSes", 1.0f},
    {kSecond * 3 + 27000, Call::Play, 1, "congratsSes", 0.8f},
    {kSecond * 3 + 30000, Call::Play, 1, "patlatSes", 1.0f},
    {kSecond * 4, Call::Play, 1, "newBlockSes", 0.7f},
    {kSecond * 5, Call::Play, 1, "levelupSes", 1.0f},
    {kSecond * 5 + 100, Call::Volume, 0, "", 1.0f},
    // A short pause, and one long enough to hold the music's place.
    {kSecond * 6, Call::Pause, 0, "", 0},
    {kSecond * 6 + 200, Call::Resume, 0, "", 0},
    {kSecond * 7, Call::Pause, 0, "", 0},
    {kSecond * 8, Call::Resume, 0, "", 0},
    {kSecond * 9, Call::Loop, 2, "noDiamondSes", 0.5f},
    {kSecond * 10, Call::Stop, 2, "", 0},
    {kSecond * 11, Call::Play, 1, "tikses", 1.0f},
    {kSecond * 11 + 500, Call::Play, 1, "mergeSes", 1.0f},
    {kSecond * 12, Call::Play, 1, "gameOverSound", 1.0f},
    // Back to the menu and the tutorial; the game's song, had it played on, would have wrapped.
    {kSecond * 13, Call::Play, 0, "musicTutorial", 0.6f},
    {kSecond * 14, Call::Stop, 0, "", 0},
    {kSecond * 14 + 5000, Call::Play, 0, "musicGame", 1.0f},
    {kSecond * 15, Call::Play, 1, "tikses", 1.0f},
};
constexpr size_t kSessionFrames = kSecond * 19;

void apply(SoundMixer& mixer, const Call& c) {
    switch (c.kind) {
        case Call::Play:
            return mixer.play(c.voice, c.clip, c.volume, false);
        case Call::Loop:
            return mixer.play(c.voice, c.clip, c.volume, true);
        case Call::Pause:
            return mixer.pause(c.voice);
        case Call::Resume:
            return mixer.resume(c.voice);
        case Call::Stop:
            return mixer.stop(c.voice);
        case Call::Volume:
            return mixer.setVolume(c.voice, c.volume);
    }
}

struct Device {
    const char* name;
    DeviceFormat format;
    size_t bufferFrames;
    uint64_t digest;  // of every byte the device got
};

void PrintTo(const Device& d, std::ostream* os) {
    *os << d.name;
}

class MixerBytesTest : public ::testing::TestWithParam<Device> {};

// The session, a device buffer at a time: each call lands at the first buffer that starts at or
// after its time, as the game's calls land between two callbacks.
uint64_t sessionDigest(const Device& d) {
    engine::Log log;
    SoundMixer mixer{d.format, {game::kSoundClips.begin(), game::kSoundClips.end()}, log};
    const size_t frameBytes =
        frontend::sampleBytes(d.format.format) * static_cast<size_t>(d.format.channels);
    std::vector<uint8_t> buffer(d.bufferFrames * frameBytes);
    uint64_t digest = 1469598103934665603ull;  // FNV-1a
    const auto rate = static_cast<size_t>(d.format.frequency);
    size_t next = 0;
    for (size_t at = 0; at < kSessionFrames * rate / kSecond; at += d.bufferFrames) {
        for (; next < kSession.size() && kSession[next].at * rate / kSecond <= at; ++next)
            apply(mixer, kSession[next]);
        std::fill(buffer.begin(), buffer.end(), 0);
        mixer.mix(buffer.data(), static_cast<int>(buffer.size()));
        for (uint8_t b : buffer) digest = (digest ^ b) * 1099511628211ull;
    }
    return digest;
}

TEST_P(MixerBytesTest, ASessionGivesTheDeviceTheSameBytes) {
    const uint64_t digest = sessionDigest(GetParam());
    EXPECT_EQ(digest, GetParam().digest) << std::hex << "0x" << digest;
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerBytesTest,
    ::testing::Values(Device{"s16Stereo", {48000, AUDIO_S16SYS, 2}, 1024, 0xc96c1f767351ea93},
                      Device{
                          "s16MonoOddBuffers", {48000, AUDIO_S16SYS, 1}, 777, 0xa840789c7d900620},
                      Device{"f32Stereo", {48000, AUDIO_F32SYS, 2}, 1024, 0x7a65f3ee359e7d83},
                      Device{"s16Stereo44k", {44100, AUDIO_S16SYS, 2}, 1024, 0x5a503d4062cd165f}),
    [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace
