#include "frontend/sdl/mixer_audio.h"

#include <cstring>

namespace frontend {

std::unique_ptr<MixerAudio> MixerAudio::open(engine::Log& log, std::vector<game::SoundClip> clips) {
    auto silent = [&](const std::string& why) {
        log.once("audio.none", "audio: " + why + "; the game runs silent");
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return silent(std::string("no audio device (") + SDL_GetError() + ")");
    std::unique_ptr<MixerAudio> audio(new MixerAudio(std::move(clips), log));
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = fill;
    want.userdata = audio.get();
    // The device opens paused: the callback waits until the mixer knows the device's format.
    audio->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    // From here on a failure closes what was opened through the destructor.
    if (audio->device_ == 0) {
        std::string why = SDL_GetError();
        audio.reset();
        return silent("no audio device (" + why + ")");
    }
    audio->spec_ = have;
    audio->spec_.callback = fill;
    audio->spec_.userdata = audio.get();
    if (sampleBytes(have.format) == 0 || have.freq <= 0 || have.channels <= 0) {
        audio.reset();
        return silent("the audio device wants a sample format we do not write");
    }
    audio->useFormat({have.freq, have.format, have.channels});
    SDL_PauseAudioDevice(audio->device_, 0);
#ifndef __EMSCRIPTEN__
    audio->keeper_ = std::thread(&MixerAudio::keep, audio.get());
#endif
    return audio;
}

MixerAudio::~MixerAudio() {
    // The audio thread ends here, before the mixer it reads goes.
    if (keeper_.joinable()) {
        beginClose();
        keeper_.join();
    } else {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// The browser's build has no threads: its device plays on, as a page's audio runs in the browser.
void MixerAudio::askKeeper() {
#ifndef __EMSCRIPTEN__
    asks_.fetch_add(1);
    asks_.notify_one();
#endif
}

// Nothing else in the window starts or stops an SDL subsystem before its own SDL_Quit, which
// comes after the destructor's wait, so the audio one can stop on the keeper.
void MixerAudio::beginClose() {
    closing_ = true;
    askKeeper();
}

void MixerAudio::releaseDevice() {
    wanted_ = false;
    askKeeper();
}

void MixerAudio::wantDevice() {
    wanted_ = true;
    askKeeper();
}

bool MixerAudio::deviceOpen() const {
    std::lock_guard<std::mutex> lock(deviceMutex_);
    return device_ != 0;
}

// Both closing steps wait: the device for its audio thread's last buffer (and ALSA for two more),
// the subsystem for its driver to unload (tens of milliseconds with ALSA).
void MixerAudio::keep() {
#ifndef __EMSCRIPTEN__
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(deviceMutex_);
    while (!closing_) {
        lock.unlock();
        asks_.wait(seen);
        seen = asks_.load();
        lock.lock();
        if (closing_) break;
        const bool want = wanted_;
        if (want && device_ == 0) {
            // A device that cannot open again leaves the game silent, as one that never opened.
            device_ = SDL_OpenAudioDevice(nullptr, 0, &spec_, nullptr, 0);
            if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
        } else if (!want && device_ != 0) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
    }
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
#endif
}

void MixerAudio::fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<MixerAudio*>(self);
    std::memset(stream, 0, static_cast<size_t>(bytes));  // silence in every format we write
    if (!audio->closing_) audio->mix(stream, bytes);
}

}  // namespace frontend
