#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {

// What a frontend does with sound. The headless runner has none; the window plays through SDL.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(int voice, const std::string& clip, float volume, bool loop) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
};

struct PlayedSound {
    std::string clip;
    float volume;
};

// The runtime's audio: clip lengths, the voices of every audio source, and a log of the
// one-shots played, which the driver and tests read.
class Audio {
  public:
    void registerClip(const std::string& name, float seconds, bool music = false);
    float clipLength(const std::string& name) const;
    bool isMusic(const std::string& name) const;
    void setBackend(AudioBackend* backend) { backend_ = backend; }

    std::vector<PlayedSound> drainPlayed();
    const std::vector<PlayedSound>& played() const { return played_; }

    // Called by AudioSource.
    int openVoice();
    void closeVoice(int voice);
    void playOneShot(int voice, const std::string& clip, float volume);
    void play(int voice, const std::string& clip, float volume, bool loop);
    void pause(int voice);
    void resume(int voice);
    void stop(int voice);
    void setVolume(int voice, float volume);
    bool isPlaying(int voice) const;
    bool isPaused(int voice) const;

    // Looping clips on a source, for the driver's music summary.
    struct LoopState {
        std::string clip;
        bool playing;
        bool paused;
        float volume;
    };
    std::vector<LoopState> loops() const;

    // Moves the clock on: one-shots end when their clip's length has passed.
    void advance(float dt);
    void reset();

  private:
    struct Voice {
        std::string clip;
        float remaining = 0;  // seconds left of the longest sound on the voice
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };
    struct Clip {
        float seconds;
        bool music;
    };
    std::map<std::string, Clip> clips_;
    std::map<int, Voice> voices_;
    std::vector<PlayedSound> played_;
    AudioBackend* backend_ = nullptr;
    int nextVoice_ = 1;
};

}  // namespace engine
