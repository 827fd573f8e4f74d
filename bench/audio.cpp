// The audio thread's work: making the music as it plays, and mixing it (or silence) into the
// device's buffers, each reported as CPU time per second of audio at 48 kHz.
//
//   bench_audio [benchmark flags]
//   bench_audio --wav FILE CLIP SECONDS   renders what the device gets (48 kHz, 16-bit stereo)
//                                          for SECONDS of the clip played at full volume
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "frontend/sdl/sound_mixer.h"
#include "frontend/sdl/sound_synth.h"
#include "game/values/sounds.h"

namespace {

constexpr frontend::DeviceFormat kDevice{48000, AUDIO_S16SYS, 2};
constexpr size_t kBuffer = 1024;  // the window's device buffer, in frames

const game::SoundClip* clipNamed(const std::string& name) {
    for (const game::SoundClip& c : game::kSoundClips)
        if (c.name == name) return &c;
    return nullptr;
}

void countAudio(benchmark::State& state, size_t frames) {
    // CPU seconds a second of audio (inverted rate).
    state.counters["cpu_per_audio_s"] =
        benchmark::Counter(static_cast<double>(frames) / kDevice.frequency,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The music alone, made a device buffer at a time through the loop, as the mixer makes it.
void MusicSynthesis(benchmark::State& state, const char* clip) {
    const game::SoundClip* c = clipNamed(clip);
    const frontend::MusicLoop loop(clip, c->seconds, kDevice.frequency);
    std::vector<float> piece(kBuffer);
    size_t at = 0, frames = 0;
    for (auto _ : state) {
        loop.make(at, piece);
        benchmark::DoNotOptimize(piece.data());
        at += kBuffer;
        frames += kBuffer;
    }
    countAudio(state, frames);
}
BENCHMARK_CAPTURE(MusicSynthesis, main, "musicMain");
BENCHMARK_CAPTURE(MusicSynthesis, game, "musicGame");
BENCHMARK_CAPTURE(MusicSynthesis, tutorial, "musicTutorial");

// What the device's callback does while music plays (make it, fade it, convert and mix it), and
// with the music paused (switched off): silence from a mixer holding its place.
void MixerMusic(benchmark::State& state, bool paused) {
    engine::Log log;
    frontend::SoundMixer mixer{kDevice, {game::kSoundClips.begin(), game::kSoundClips.end()}, log};
    mixer.play(1, "musicMain", 0.8f, false);
    if (paused) mixer.pause(1);
    std::vector<int16_t> buffer(kBuffer * 2);
    size_t frames = 0;
    for (auto _ : state) {
        std::fill(buffer.begin(), buffer.end(), 0);
        mixer.mix(reinterpret_cast<uint8_t*>(buffer.data()),
                  static_cast<int>(buffer.size() * sizeof(int16_t)));
        benchmark::DoNotOptimize(buffer.data());
        frames += kBuffer;
    }
    countAudio(state, frames);
}
BENCHMARK_CAPTURE(MixerMusic, playing, false);
BENCHMARK_CAPTURE(MixerMusic, paused, true);

void put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

int writeWav(const char* path, const char* clip, double seconds) {
    if (!clipNamed(clip) || seconds <= 0) {
        std::fprintf(stderr, "bench_audio: --wav FILE CLIP SECONDS (a clip of game/sounds.h)\n");
        return 2;
    }
    engine::Log log;
    frontend::SoundMixer mixer{kDevice, {game::kSoundClips.begin(), game::kSoundClips.end()}, log};
    mixer.play(1, clip, 1, false);
    const size_t frames = static_cast<size_t>(seconds * kDevice.frequency);
    std::vector<int16_t> all;
    std::vector<int16_t> buffer(kBuffer * 2);
    for (size_t done = 0; done < frames; done += kBuffer) {
        std::fill(buffer.begin(), buffer.end(), 0);
        mixer.mix(reinterpret_cast<uint8_t*>(buffer.data()),
                  static_cast<int>(buffer.size() * sizeof(int16_t)));
        all.insert(all.end(), buffer.begin(), buffer.end());
    }
    all.resize(frames * 2);
    std::ofstream out(path, std::ios::binary);
    const uint32_t data = static_cast<uint32_t>(all.size() * 2);
    out.write("RIFF", 4);
    put(out, 36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 2, 2);
    put(out, static_cast<uint32_t>(kDevice.frequency), 4);
    put(out, static_cast<uint32_t>(kDevice.frequency * 4), 4);
    put(out, 4, 2);
    put(out, 16, 2);
    out.write("data", 4);
    put(out, data, 4);
    for (int16_t s : all) put(out, static_cast<uint16_t>(s), 2);
    if (!out) {
        std::fprintf(stderr, "bench_audio: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--wav") == 0) {
        if (argc != 5) return writeWav("", "", 0);
        return writeWav(argv[2], argv[3], std::atof(argv[4]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
