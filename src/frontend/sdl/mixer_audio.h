#pragma once
#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "frontend/sdl/sound_mixer.h"
#include "game/values/sounds.h"

namespace frontend {

// The window's sound: the mixer (sound_mixer.h) on SDL's audio device. Nothing is made at
// start-up: music is made as it plays and an effect the first time it is played, so the first
// frame waits on neither and exit has nothing to finish.
//
// While the mixer lets the device go (nothing heard for a while), the device is closed: SDL's
// audio thread runs on while a device is only paused, waking for every buffer. A thread of our
// own (the keeper) opens and closes it, so the game's thread never waits on the device, and the
// audio thread never waits on itself; every device after the first is opened in the first one's
// format, which the mixer writes.
class MixerAudio : public SoundMixer {
  public:
    // Opens the default audio device. Without one it returns null and says once in `log` that
    // the game runs silent; that is not an error.
    // `clips` are the clips there are to play (tests pass a few short ones).
    static std::unique_ptr<MixerAudio> open(engine::Log& log, std::vector<game::SoundClip> clips = {
                                                                  game::kSoundClips.begin(),
                                                                  game::kSoundClips.end()});
    ~MixerAudio() override;

    // Starts closing the device on the keeper: SDL waits there for the last buffers to drain
    // while the rest of the window shuts down. Nothing is heard after it; the destructor waits
    // for the close to end.
    void beginClose();

    // Whether a device is open now.
    bool deviceOpen() const;
    int frequency() const { return spec_.freq; }
    int channels() const { return spec_.channels; }

    // The device's buffer in frames (21 ms at 48 kHz). The audio thread wakes once a buffer, and
    // a wake-up costs more than mixing a buffer of music, so it is not smaller; an effect waits
    // for the next buffer, and closing the device for about two to drain, so it is not larger.
    static constexpr int kBufferFrames = 1024;

  protected:
    void releaseDevice() override;
    void wantDevice() override;

  private:
    MixerAudio(std::vector<game::SoundClip> clips, engine::Log& log)
        : SoundMixer(std::move(clips), log) {}
    static void fill(void* self, Uint8* stream, int bytes);
    // The keeper's loop: brings the device in line with what the mixer last asked, until closing.
    void keep();
    void askKeeper();

    SDL_AudioSpec spec_{};  // what the first device got, asked of every later one exactly
    mutable std::mutex deviceMutex_;
    SDL_AudioDeviceID device_ = 0;    // under deviceMutex_; changed only by the keeper once it runs
    std::atomic<bool> wanted_{true};  // what the mixer last asked
    std::atomic<bool> closing_{false};
    std::atomic<unsigned> asks_{0};  // moves on at every change asked of the keeper
    std::thread keeper_;
};

}  // namespace frontend
