#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "game/sounds.h"

namespace frontend {

// The window's sound: the runtime's audio voices played through SDL_mixer. Every clip is made by
// code (see sound_synth.h) on a worker thread at start-up, so the first frame never waits on it;
// a one-shot asked for before its clip is ready is skipped, and a loop starts once it is.
//
// Voices map to mixer channels: a channel remembers the voice that last started it, so a voice's
// pause, resume, stop and volume reach exactly its own sounds. A voice has one lasting sound at a
// time — a loop, or a music clip played through once (the game's music player starts it again
// when it ends): a new one replaces it, and one asked for before its clip is made starts as soon
// as the clip is there.
class MixerAudio : public engine::AudioBackend {
  public:
    // Opens the default audio device. Without one it returns null and says once in `log` that
    // the game runs silent; that is not an error.
    // `clips` are the clips to make (tests pass a few short ones).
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

    // Takes the clips the worker has finished and starts lasting sounds that were waiting for
    // theirs.
    // Called once a frame on the main thread.
    void pump();
    // Blocks until every clip is made (tests, and the end of start-up when nothing else waits).
    void waitUntilReady();
    bool ready() const { return clipsLeft_ == 0 && finished_.empty(); }

    // Playing and not paused (the mixer counts a paused channel as playing).
    bool isPlaying(int voice) const;
    bool isPaused(int voice) const;
    bool hasClip(const std::string& clip) const { return clips_.count(clip) != 0; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    static constexpr int kMixChannels = 32;

  private:
    MixerAudio(engine::Log& log, int frequency, uint16_t format, int channels);
    void startWorker(std::vector<game::SoundClip> order);
    void toChunk(const std::string& name, std::vector<uint8_t> pcm);
    bool start(int voice, const std::string& clip, float volume, bool loop);

    struct Clip {
        std::vector<uint8_t> pcm;  // outlives the chunk that points into it
        Mix_Chunk* chunk = nullptr;
    };
    struct Pending {
        std::string clip;
        float volume;
        bool loop;
        bool paused;
    };

    engine::Log& log_;
    int frequency_;
    uint16_t format_;
    int channels_;
    std::map<std::string, Clip> clips_;
    bool isMusic(const std::string& clip) const { return music_.count(clip) != 0; }

    std::vector<int> owner_;          // per mixer channel: the voice that started it (0: none)
    std::vector<bool> lasting_;       // per mixer channel: it plays its voice's lasting sound
    std::map<int, Pending> pending_;  // lasting sounds waiting for their clip
    std::set<std::string> music_;     // the music clips among those made

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> clipsLeft_{0};
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> finished_;  // guarded by mutex_
};

// Converts mono samples in [-1, 1] to the mixer's format and channel count. Empty when the
// format is not one we write.
std::vector<uint8_t> toDeviceFormat(const std::vector<float>& mono, uint16_t format, int channels);

}  // namespace frontend
