#include "frontend/sdl/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "frontend/sdl/sound_synth.h"

namespace frontend {

namespace {

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

// One mono sample of the device's format as a float in [-1, 1].
float decode(const uint8_t* in, uint16_t format) {
    if (format == AUDIO_S16SYS) {
        int16_t v;
        std::memcpy(&v, in, sizeof v);
        return v / 32767.0f;
    }
    if (format == AUDIO_F32SYS) {
        float v;
        std::memcpy(&v, in, sizeof v);
        return v;
    }
    int32_t v;
    std::memcpy(&v, in, sizeof v);
    return static_cast<float>(v / 2147483647.0);
}

// A sample in 16 bits, clipped, rounded half away from zero (as lround, without its call).
int16_t toS16(float v) {
    const float s = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(s * 32767 + (s < 0 ? -0.5f : 0.5f));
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
            put(toS16(s));
        else if (format == AUDIO_F32SYS)
            put(s);
        else
            put(static_cast<int32_t>(std::llround(static_cast<double>(s) * 2147483647.0)));
    }
}

// Adds `n` mono samples, times `factor`, to the 16-bit frames at `out`, each to every channel,
// clipped: the same bytes as scaling them, convert and then SDL_MixAudioFormat at full volume,
// in one pass.
template <int Channels>
void addS16(const float* mono, size_t n, float factor, int channels, uint8_t* out) {
    const size_t c = Channels > 0 ? static_cast<size_t>(Channels) : static_cast<size_t>(channels);
    size_t i = 0;
#ifdef __SSE2__
    if constexpr (Channels == 2) {
        // Four frames at a time: the same rounding, and a saturating add is the clip.
        const __m128 one = _mm_set1_ps(1.0f), top = _mm_set1_ps(32767.0f);
        const __m128 half = _mm_set1_ps(0.5f), low = _mm_set1_ps(-0.5f);
        for (; i + 4 <= n; i += 4) {
            const __m128 v = _mm_mul_ps(_mm_loadu_ps(mono + i), _mm_set1_ps(factor));
            const __m128 s = _mm_min_ps(_mm_max_ps(v, _mm_sub_ps(_mm_setzero_ps(), one)), one);
            const __m128 away = _mm_or_ps(_mm_and_ps(_mm_cmplt_ps(s, _mm_setzero_ps()), low),
                                          _mm_andnot_ps(_mm_cmplt_ps(s, _mm_setzero_ps()), half));
            const __m128i q = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(s, top), away));
            const __m128i packed = _mm_packs_epi32(q, q);
            uint8_t* at = out + i * 4;
            const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                             _mm_adds_epi16(was, _mm_unpacklo_epi16(packed, packed)));
        }
    }
#endif
    for (; i < n; ++i) {
        const int q = toS16(mono[i] * factor);
        for (size_t k = 0; k < c; ++k) {
            int16_t v;
            std::memcpy(&v, out + (i * c + k) * 2, 2);
            const auto sum = static_cast<int16_t>(std::clamp(v + q, -32768, 32767));
            std::memcpy(out + (i * c + k) * 2, &sum, 2);
        }
    }
}

void addS16(const float* mono, size_t n, float factor, int channels, uint8_t* out) {
    if (channels == 2)
        addS16<2>(mono, n, factor, channels, out);
    else
        addS16<0>(mono, n, factor, channels, out);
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
    : SoundMixer(std::move(clips), log) {
    useFormat(device);
}

SoundMixer::SoundMixer(std::vector<game::SoundClip> clips, engine::Log& log)
    : sampleBytes_(0), clips_(std::move(clips)), log_(log) {
    // Made once, so the audio thread never allocates.
    sounds_.reserve(kMostSounds);
}

void SoundMixer::useFormat(DeviceFormat device) {
    device_ = device;
    sampleBytes_ = sampleBytes(device.format);
    device_.channels = std::max(device_.channels, 1);
    piece_.resize(kPieceFrames);
    // 16-bit samples are added straight into the device's buffer; other formats go through SDL.
    if (device_.format != AUDIO_S16SYS)
        devicePiece_.resize(kPieceFrames * sampleBytes_ * static_cast<size_t>(device_.channels));
    if (device_.frequency > 0) {
        fadeStep_ = 1.0f / std::max(1.0f, kFadeSeconds * static_cast<float>(device_.frequency));
        holdFrames_ = static_cast<size_t>(std::lround(kHoldSeconds * device_.frequency));
    }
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

// A song's notes are laid out the first time it plays, in well under a millisecond, and kept:
// under 64 KB each.
const MusicLoop* SoundMixer::music(const game::SoundClip& clip) {
    const std::string name(clip.name);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = music_.find(name); it != music_.end()) return &it->second;
    }
    MusicLoop made(clip.name, clip.seconds, device_.frequency);
    std::lock_guard<std::mutex> lock(mutex_);
    return &music_.emplace(name, std::move(made)).first->second;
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
    s.music = c->music ? music(*c) : nullptr;
    s.frames = s.effect
                   ? s.effect->samples.size() / sampleBytes_
                   : static_cast<size_t>(std::max(0L, std::lround(c->seconds * device_.frequency)));
    s.volume = s.level = clampVolume(volume);
    s.loop = loop || c->music;
    s.lasting = loop || c->music;
    // A lasting sound comes in; an effect starts as it was made.
    s.gain = s.lasting ? 0 : 1;
    if (s.frames == 0) return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (s.lasting) {
            for (Sound& o : sounds_) {
                if (o.voice != voice || !o.lasting || o.stopping) continue;
                // The same music still playing: the game's player starting it again on its own
                // clock; it plays on, at the volume asked.
                if (c->music && o.clip == clip && !o.paused) {
                    o.volume = s.volume;
                    return;
                }
                fadeOut(o, true);
            }
        }
        if (sounds_.size() >= kMostSounds) {
            log_.once("audio.busy", "audio: every mixer channel is busy; a sound was skipped");
            return;
        }
        sounds_.push_back(std::move(s));
        wake = takeBackDevice();
    }
    if (wake) wantDevice();
}

bool SoundMixer::takeBackDevice() {
    if (!released_) return false;
    released_ = false;
    quietFrames_ = 0;
    return true;
}

bool SoundMixer::deviceReleased() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return released_;
}

void SoundMixer::fadeOut(Sound& s, bool stop) {
    if (stop)
        s.stopping = true;
    else
        s.paused = true;
}

void SoundMixer::pause(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Sound& s : sounds_)
        if (s.voice == voice) fadeOut(s, false);
}

void SoundMixer::resume(int voice) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // From wherever its fade out had got to, back in.
        bool resumed = false;
        for (Sound& s : sounds_)
            if (s.voice == voice && s.paused) {
                s.paused = false;
                resumed = true;
            }
        wake = resumed && takeBackDevice();
    }
    if (wake) wantDevice();
}

void SoundMixer::stop(int voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Sound& s : sounds_)
        if (s.voice == voice) fadeOut(s, true);
}

void SoundMixer::setVolume(int voice, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Sound& s : sounds_)
        if (s.voice == voice && s.lasting && !s.stopping) s.volume = clampVolume(volume);
}

// A sound fading out to stop is already gone for the game.
bool SoundMixer::isPlaying(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(sounds_.begin(), sounds_.end(), [&](const Sound& s) {
        return s.voice == voice && !s.paused && !s.stopping;
    });
}

bool SoundMixer::isPaused(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(sounds_.begin(), sounds_.end(),
                       [&](const Sound& s) { return s.voice == voice && s.paused && !s.stopping; });
}

int SoundMixer::sounding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(sounds_.begin(), sounds_.end(), [](const Sound& s) { return !s.stopping; }));
}

size_t SoundMixer::effectBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t bytes = 0;
    for (const auto& [name, e] : effects_) bytes += e.samples.capacity();
    return bytes;
}

size_t SoundMixer::musicBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t bytes = piece_.capacity() * sizeof(float) + devicePiece_.capacity();
    for (const auto& [name, m] : music_) bytes += m.bytes();
    return bytes;
}

size_t SoundMixer::mixPiece(Sound& s, uint8_t* out, size_t frames) {
    if (s.effect) {
        const uint8_t* in = s.effect->samples.data() + s.at * sampleBytes_;
        if (device_.format == AUDIO_S16SYS)
            for (size_t i = 0; i < frames; ++i, in += 2) piece_[i] = decode(in, AUDIO_S16SYS);
        else
            for (size_t i = 0; i < frames; ++i, in += sampleBytes_)
                piece_[i] = decode(in, device_.format);
    } else {
        s.music->make(s.at, std::span<float>(piece_.data(), frames));
    }
    // The fade and the volume, frame by frame: in towards 1 while playing, out towards 0 once
    // paused or stopping; the volume glides to the one asked at the fade's pace. Most pieces
    // have both where they are going already (an effect from its start, music once faded in):
    // one factor for them all.
    const float target = s.paused || s.stopping ? 0.0f : 1.0f;
    size_t n = 0;
    float factor = 1;  // times exactly 1 leaves a faded sample as it is
    if (s.gain == target && s.level == s.volume && target > 0) {
        factor = s.gain * s.level;
        n = frames;
    }
    for (; n < frames; ++n) {
        if (s.gain < target)
            s.gain = std::min(target, s.gain + fadeStep_);
        else if (s.gain > target)
            s.gain = std::max(target, s.gain - fadeStep_);
        if (s.level < s.volume)
            s.level = std::min(s.volume, s.level + fadeStep_);
        else if (s.level > s.volume)
            s.level = std::max(s.volume, s.level - fadeStep_);
        piece_[n] *= s.gain * s.level;
        if (s.silent()) {
            ++n;
            break;
        }
    }
    if (device_.format == AUDIO_S16SYS) {
        addS16(piece_.data(), n, factor, device_.channels, out);
        return n;
    }
    if (factor != 1)
        for (size_t i = 0; i < n; ++i) piece_[i] *= factor;
    const size_t bytes = n * sampleBytes_ * static_cast<size_t>(device_.channels);
    convert(piece_.data(), n, device_.format, device_.channels, devicePiece_.data());
    // Added and clipped as SDL mixes its channels; the volume is in the samples already.
    SDL_MixAudioFormat(out, devicePiece_.data(), device_.format, static_cast<Uint32>(bytes),
                       SDL_MIX_MAXVOLUME);
    return n;
}

void SoundMixer::mix(uint8_t* stream, int bytes) {
    const size_t frameBytes = sampleBytes_ * static_cast<size_t>(device_.channels);
    if (!stream || bytes <= 0 || frameBytes == 0) return;
    const size_t frames = static_cast<size_t>(bytes) / frameBytes;
    std::lock_guard<std::mutex> lock(mutex_);
    size_t heard = 0;     // frames of this buffer some sound was in
    bool goesOn = false;  // a sound still to be heard after it
    for (Sound& s : sounds_) {
        size_t done = 0;
        while (done < frames && s.at < s.frames && !s.silent()) {
            size_t n = std::min({frames - done, s.frames - s.at, kPieceFrames});
            n = mixPiece(s, stream + done * frameBytes, n);
            s.at += n;
            done += n;
            if (s.at == s.frames && s.loop) s.at = 0;
        }
        heard = std::max(heard, done);
        goesOn = goesOn || (s.at < s.frames && !s.silent());
    }
    std::erase_if(sounds_,
                  [](const Sound& s) { return s.at >= s.frames || (s.stopping && s.gain <= 0); });
    // Counted to the frame: the quiet starts where the last sound of the buffer ended.
    if (goesOn)
        quietFrames_ = 0;
    else
        quietFrames_ = (heard > 0 ? 0 : quietFrames_) + (frames - heard);
    if (!released_ && quietFrames_ >= holdFrames_) {
        released_ = true;
        releaseDevice();
    }
}

}  // namespace frontend
