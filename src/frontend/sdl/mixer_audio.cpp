#include "frontend/sdl/mixer_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/sdl/sound_synth.h"

namespace frontend {

std::vector<uint8_t> toDeviceFormat(const std::vector<float>& mono, uint16_t format, int channels) {
    std::vector<uint8_t> out;
    if (channels <= 0) return out;
    auto put = [&](auto value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        for (int c = 0; c < channels; ++c) out.insert(out.end(), p, p + sizeof(value));
    };
    size_t bytes = 0;
    if (format == AUDIO_S16SYS)
        bytes = 2;
    else if (format == AUDIO_F32SYS || format == AUDIO_S32SYS)
        bytes = 4;
    else
        return out;
    out.reserve(mono.size() * channels * bytes);
    for (float v : mono) {
        float s = std::clamp(v, -1.0f, 1.0f);
        if (format == AUDIO_S16SYS)
            put(static_cast<int16_t>(std::lround(s * 32767)));
        else if (format == AUDIO_F32SYS)
            put(s);
        else
            put(static_cast<int32_t>(std::llround(static_cast<double>(s) * 2147483647.0)));
    }
    return out;
}

std::unique_ptr<MixerAudio> MixerAudio::open(engine::Log& log, std::vector<game::SoundClip> clips) {
    auto silent = [&](const std::string& why) {
        log.once("audio.none", "audio: " + why + "; the game runs silent");
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return silent(std::string("no audio device (") + SDL_GetError() + ")");
    if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
        0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent("no audio device (" + why + ")");
    }
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (toDeviceFormat({0.0f}, format, channels).empty() || frequency <= 0) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent("the audio device wants a sample format we do not write");
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio(log, frequency, format, channels));
    audio->startWorker(std::move(clips));
    return audio;
}

MixerAudio::MixerAudio(engine::Log& log, int frequency, uint16_t format, int channels)
    : log_(log), frequency_(frequency), format_(format), channels_(channels) {
    int n = Mix_AllocateChannels(kMixChannels);
    owner_.assign(static_cast<size_t>(std::max(n, 0)), 0);
    lasting_.assign(owner_.size(), false);
}

MixerAudio::~MixerAudio() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    // Channels stop before the chunks go, and the chunks before the memory they point into.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    clips_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Short effects first: they are wanted soonest and take the least time.
void MixerAudio::startWorker(std::vector<game::SoundClip> order) {
    std::stable_partition(order.begin(), order.end(), [](auto& c) { return !c.music; });
    for (const game::SoundClip& c : order)
        if (c.music) music_.insert(std::string(c.name));
    clipsLeft_ = static_cast<int>(order.size());
    worker_ = std::thread([this, order] {
        for (const game::SoundClip& c : order) {
            if (cancel_) break;
            std::vector<float> mono = synthesizeClip(c.name, c.seconds, frequency_);
            std::vector<uint8_t> pcm = toDeviceFormat(mono, format_, channels_);
            std::lock_guard<std::mutex> lock(mutex_);
            finished_.emplace_back(std::string(c.name), std::move(pcm));
        }
    });
}

void MixerAudio::toChunk(const std::string& name, std::vector<uint8_t> pcm) {
    Clip& clip = clips_[name];
    clip.pcm = std::move(pcm);
    if (!clip.pcm.empty())
        clip.chunk = Mix_QuickLoad_RAW(clip.pcm.data(), static_cast<Uint32>(clip.pcm.size()));
    if (!clip.chunk) log_.once("audio.chunk." + name, "audio: cannot load the clip " + name);
}

void MixerAudio::pump() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(finished_);
    }
    for (auto& [name, pcm] : done) {
        toChunk(name, std::move(pcm));
        --clipsLeft_;
    }
    if (done.empty() || pending_.empty()) return;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!hasClip(it->second.clip)) {
            ++it;
            continue;
        }
        Pending p = it->second;
        int voice = it->first;
        it = pending_.erase(it);
        if (start(voice, p.clip, p.volume, p.loop) && p.paused) pause(voice);
    }
}

void MixerAudio::waitUntilReady() {
    if (worker_.joinable()) worker_.join();
    pump();
}

bool MixerAudio::start(int voice, const std::string& name, float volume, bool loop) {
    auto it = clips_.find(name);
    if (it == clips_.end() || !it->second.chunk) return false;
    int ch = Mix_PlayChannel(-1, it->second.chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(owner_.size())) {
        log_.once("audio.busy", "audio: every mixer channel is busy; a sound was skipped");
        return false;
    }
    owner_[ch] = voice;
    lasting_[ch] = loop || isMusic(name);
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return true;
}

void MixerAudio::play(int voice, const std::string& clip, float volume, bool loop) {
    if (loop || isMusic(clip)) {
        for (size_t ch = 0; ch < owner_.size(); ++ch)
            if (owner_[ch] == voice && lasting_[ch]) {
                Mix_HaltChannel(static_cast<int>(ch));
                owner_[ch] = 0;
                lasting_[ch] = false;
            }
        pending_.erase(voice);
        if (!hasClip(clip) && clipsLeft_ > 0) {
            pending_[voice] = {clip, volume, loop, false};
            return;
        }
    }
    start(voice, clip, volume, loop);
}

void MixerAudio::pause(int voice) {
    for (size_t ch = 0; ch < owner_.size(); ++ch)
        if (owner_[ch] == voice && Mix_Playing(static_cast<int>(ch)))
            Mix_Pause(static_cast<int>(ch));
    if (auto it = pending_.find(voice); it != pending_.end()) it->second.paused = true;
}

void MixerAudio::resume(int voice) {
    for (size_t ch = 0; ch < owner_.size(); ++ch)
        if (owner_[ch] == voice && Mix_Paused(static_cast<int>(ch)))
            Mix_Resume(static_cast<int>(ch));
    if (auto it = pending_.find(voice); it != pending_.end()) it->second.paused = false;
}

void MixerAudio::stop(int voice) {
    for (size_t ch = 0; ch < owner_.size(); ++ch)
        if (owner_[ch] == voice) {
            Mix_HaltChannel(static_cast<int>(ch));
            owner_[ch] = 0;
            lasting_[ch] = false;
        }
    pending_.erase(voice);
}

void MixerAudio::setVolume(int voice, float volume) {
    int v = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    for (size_t ch = 0; ch < owner_.size(); ++ch)
        if (owner_[ch] == voice && lasting_[ch]) Mix_Volume(static_cast<int>(ch), v);
    if (auto it = pending_.find(voice); it != pending_.end()) it->second.volume = volume;
}

bool MixerAudio::isPlaying(int voice) const {
    for (size_t ch = 0; ch < owner_.size(); ++ch) {
        int c = static_cast<int>(ch);
        if (owner_[ch] == voice && Mix_Playing(c) && !Mix_Paused(c)) return true;
    }
    return false;
}

bool MixerAudio::isPaused(int voice) const {
    for (size_t ch = 0; ch < owner_.size(); ++ch) {
        int c = static_cast<int>(ch);
        if (owner_[ch] == voice && Mix_Playing(c) && Mix_Paused(c)) return true;
    }
    auto it = pending_.find(voice);
    return it != pending_.end() && it->second.paused;
}

}  // namespace frontend
