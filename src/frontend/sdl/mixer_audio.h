#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "frontend/sdl/sound_mixer.h"
#include "game/values/sounds.h"

namespace frontend {

// The window's sound: the runtime's audio voices played on SDL's audio device through our own
// mixer (sound_mixer.h). Nothing is made at start-up: music is made as it plays and an effect the
// first time it is played, so the first frame waits on neither and exit has nothing to finish.
class MixerAudio : public engine::AudioBackend {
  public:
    // Opens the default audio device. Without one it returns null and says once in `log` that
    // the game runs silent; that is not an error.
    // `clips` are the clips there are to play (tests pass a few short ones).
    static std::unique_ptr<MixerAudio> open(engine::Log& log, std::vector<game::SoundClip> clips = {
                                                                  game::kSoundClips.begin(),
                                                                  game::kSoundClips.end()});
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(int voice, const std::string& clip, float volume, bool loop) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;

    // Starts closing the device on a thread of its own: SDL waits there for the last buffers to
    // drain while the rest of the window shuts down. Nothing plays after it; the destructor
    // waits for the close to end.
    void beginClose();

    // Playing and not paused.
    bool isPlaying(int voice) const { return mixer_->isPlaying(voice); }
    bool isPaused(int voice) const { return mixer_->isPaused(voice); }
    const SoundMixer& mixer() const { return *mixer_; }
    int frequency() const { return format_.frequency; }
    int channels() const { return format_.channels; }

    // The device's buffer in frames: small, since closing the device waits for about two of them
    // to drain, and effects start sooner.
    static constexpr int kBufferFrames = 512;

  private:
    MixerAudio() = default;
    static void fill(void* self, Uint8* stream, int bytes);
    static void close(SDL_AudioDeviceID device);

    SDL_AudioDeviceID device_ = 0;
    DeviceFormat format_;
    std::unique_ptr<SoundMixer> mixer_;  // made once the device says its format
    std::thread closer_;
};

}  // namespace frontend
