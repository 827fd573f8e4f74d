#include "frontend/sdl/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "frontend/sdl/sound_synth.h"

namespace frontend {

namespace {

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
}

// Writes `n` mono samples to `out`, each repeated for every channel, in the device's format.
void convert(const float* mono, size_t n, uint16_t format, int channels, uint8_t* out) {
    auto put = [&](auto value) {
        for (int c = 0; c < channels; ++c, out += sizeof(value))
            std::memcpy(out, &value, sizeof(value));
    };
    for (size_t i = 0; i < n; ++i) {
        float s = std::clamp(mono[i], -1.0f, 1.0f);
        if (format == AUDIO_S16SYS)
            put(static_cast<int16_t>(std::lround(s * 32767)));
        else if (format == AUDIO_F32SYS)
            put(s);
        else
            put(static_cast<int32_t>(std::llround(static_cast<double>(s) * 2147483647.0)));
    }
}

}  // namespace

size_t sampleBytes(uint16_t format) {
    if (format == AUDIO_S16SYS) return 2;
    if (format == AUDIO_F32SYS || format == AUDIO_S32SYS) return 4;
    return 0;
}

std::vector<uint8_t> toDeviceFormat(const std::vector<float>& mono, uint16_t format, int channels) {
    std::vector<uint8_t> out;
    if (channels <= 0 || sampleBytes(format) == 0) return out;
    out.resize(mono.size() * static_cast<size_t>(channels) * sampleBytes(format));
    convert(mono.data(), mono.size(), format, channels, out.data());
    return out;
}

SoundMixer::SoundMixer(DeviceFormat device, std::vector<game::SoundClip> clips, engine::Log& log)
    : device_(device),
      sampleBytes_(sampleBytes(device.format)),
      clips_(std::move(clips)),
      log_(log) {
    device_.channels = std::max(device_.channels, 1);
    // Made once, so the audio thread never allocates.
    sounds_.reserve(kMostSounds);
    piece_.resize(kPieceFrames);
    devicePiece_.resize(kPieceFrames * sampleBytes_ * static_cast<size_t>(device_.channels));
}

const game::SoundClip* SoundMixer::find(const std::string& clip) const {
    for (const game::SoundClip& c : clips_)
        if (c.name == clip) return &c;
    return nullptr;
}

// Effects are short (the longest is 1.4 s, made in about a millisecond), so they are made on
// first use rather than at start-up: most runs never play most of them.
const SoundMixer::Effect* SoundMixer::effect(const game::SoundClip& clip) {
    const std::string name(clip.name);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = effects_.find(name); it != effects_.end()) return &it->second;
    }
    Effect made{toDeviceFormat(synthesizeClip(clip.name, clip.seconds, device_.frequency),
                               device_.format, 1)};
    std::lock_guard<std::mutex> lock(mutex_);
    return &effects_.emplace(name, std::move(made)).first->second;
}

bool SoundMixer::hasClip(const std::string& clip) const {
    const game::SoundClip* c = find(clip);
    if (!c) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    return c->music || effects_.count(clip) != 0;
}

void SoundMixer::play(int voice, const std::string& clip, float volume, bool loop) {
    const game::SoundClip* c = find(clip);
    if (!c || sampleBytes_ == 0 || device_.frequency <= 0) return;
    Sound s;
    s.voice = voice;
    s.clip = clip;
    s.effect = c->music ? nullptr : effect(*c);
    s.seconds = c->seconds;
    s.frames = s.effect
                   ? s.effect->samples.size() / sampleBytes_
                   : static_cast<size_t>(std::max(0L, std::lround(c->seconds * device_.frequency)));
    s.volume = mixerVolume(volume);
    s.loop = loop;
    s.lasting = loop || c->music;
    if (s.frames == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (s.lasting)
        std::erase_if(sounds_, [&](const Sound& o) { return o.voice == voice && o.lasting; });
    if (sounds_.size() >= kMostSounds) {
        log_.once("audio.busy", "audio: every mixer channel is busy; a sound was skipped");
        return;
    }
    sounds_.push_back(std::move(s));
}

void SoundMixer::pause(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Sound& s : sounds_)
        if (s.voice == voice) s.paused = true;
}

void SoundMixer::resume(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Sound& s : sounds_)
        if (s.voice == voice) s.paused = false;
}

void SoundMixer::stop(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(sounds_, [&](const Sound& s) { return s.voice == voice; });
}

void SoundMixer::setVolume(int voice, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Sound& s : sounds_)
        if (s.voice == voice && s.lasting) s.volume = mixerVolume(volume);
}

bool SoundMixer::isPlaying(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(sounds_.begin(), sounds_.end(),
                       [&](const Sound& s) { return s.voice == voice && !s.paused; });
}

bool SoundMixer::isPaused(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(sounds_.begin(), sounds_.end(),
                       [&](const Sound& s) { return s.voice == voice && s.paused; });
}

int SoundMixer::sounding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(sounds_.size());
}

size_t SoundMixer::effectBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t bytes = 0;
    for (const auto& [name, e] : effects_) bytes += e.samples.capacity();
    return bytes;
}

size_t SoundMixer::musicBytes() const {
    return piece_.capacity() * sizeof(float) + devicePiece_.capacity();
}

void SoundMixer::mixPiece(Sound& s, uint8_t* out, size_t frames) {
    const size_t bytes = frames * sampleBytes_ * static_cast<size_t>(device_.channels);
    if (s.effect) {
        // The effect's mono samples, copied to every channel.
        const uint8_t* in = s.effect->samples.data() + s.at * sampleBytes_;
        uint8_t* to = devicePiece_.data();
        for (size_t i = 0; i < frames; ++i, in += sampleBytes_)
            for (int c = 0; c < device_.channels; ++c, to += sampleBytes_)
                std::memcpy(to, in, sampleBytes_);
    } else {
        synthesizeLoop(s.clip, s.seconds, device_.frequency, s.at,
                       std::span<float>(piece_.data(), frames));
        convert(piece_.data(), frames, device_.format, device_.channels, devicePiece_.data());
    }
    // The mix SDL does for every mixer channel: scaled by the volume, added, clipped.
    SDL_MixAudioFormat(out, devicePiece_.data(), device_.format, static_cast<Uint32>(bytes),
                       s.volume);
}

void SoundMixer::mix(uint8_t* stream, int bytes) {
    const size_t frameBytes = sampleBytes_ * static_cast<size_t>(device_.channels);
    if (!stream || bytes <= 0 || frameBytes == 0) return;
    const size_t frames = static_cast<size_t>(bytes) / frameBytes;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Sound& s : sounds_) {
        if (s.paused) continue;
        for (size_t done = 0; done < frames && s.at < s.frames;) {
            size_t n = std::min({frames - done, s.frames - s.at, kPieceFrames});
            mixPiece(s, stream + done * frameBytes, n);
            s.at += n;
            done += n;
            if (s.at == s.frames && s.loop) s.at = 0;
        }
    }
    std::erase_if(sounds_, [](const Sound& s) { return s.at >= s.frames; });
}

}  // namespace frontend
