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
    std::unique_ptr<MixerAudio> audio(new MixerAudio);
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = fill;
    want.userdata = audio.get();
    // The device opens paused: the callback waits until the mixer it feeds from is made.
    audio->device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    // From here on a failure closes what was opened through the destructor.
    if (audio->device_ == 0) {
        std::string why = SDL_GetError();
        audio.reset();
        return silent("no audio device (" + why + ")");
    }
    audio->format_ = {have.freq, have.format, have.channels};
    if (sampleBytes(have.format) == 0 || have.freq <= 0 || have.channels <= 0) {
        audio.reset();
        return silent("the audio device wants a sample format we do not write");
    }
    audio->mixer_ = std::make_unique<SoundMixer>(audio->format_, std::move(clips), log);
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

MixerAudio::~MixerAudio() {
    // The audio thread ends here, before the mixer it reads goes.
    if (closer_.joinable())
        closer_.join();
    else
        close(device_);
}

// Both steps wait: the device for its last buffers to drain (two of them, and ALSA two more),
// the subsystem for its driver to unload (tens of milliseconds with ALSA).
void MixerAudio::close(SDL_AudioDeviceID device) {
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Nothing else in the window starts or stops an SDL subsystem before its own SDL_Quit, which
// comes after the destructor's wait, so the audio one can stop on this thread.
void MixerAudio::beginClose() {
    if (closer_.joinable()) return;
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
    closer_ = std::thread(close, device_);
}

void MixerAudio::fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<MixerAudio*>(self);
    std::memset(stream, 0, static_cast<size_t>(bytes));  // silence in every format we write
    audio->mixer_->mix(stream, bytes);
}

void MixerAudio::play(int voice, const std::string& clip, float volume, bool loop) {
    mixer_->play(voice, clip, volume, loop);
}

void MixerAudio::pause(int voice) {
    mixer_->pause(voice);
}

void MixerAudio::resume(int voice) {
    mixer_->resume(voice);
}

void MixerAudio::stop(int voice) {
    mixer_->stop(voice);
}

void MixerAudio::setVolume(int voice, float volume) {
    mixer_->setVolume(voice, volume);
}

}  // namespace frontend
