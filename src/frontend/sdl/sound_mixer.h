#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "frontend/sdl/sound_synth.h"
#include "game/values/sounds.h"

namespace frontend {

// The audio device's sample layout.
struct DeviceFormat {
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
};

// Mixes the runtime's audio voices into the device's buffers. Music is made as it plays, a
// piece at a time from its notes (see MusicLoop), so only the pieces being heard are in memory; an
// effect is made the first time it is played, as mono samples in the device's sample format, and
// kept.
//
// A voice has one lasting sound at a time, a loop or a music clip: a new one replaces it.
// One-shots overlap. Music loops here, on the device's own count of samples, seamlessly: the
// game's player starting the clip again on its own clock finds it still playing and leaves it
// be, so the seam never waits on a frame nor cuts a clip short.
//
// Nothing starts, stops, pauses or resumes at full level: a lasting sound fades in over
// kFadeSeconds, and every sound fades out over it before it stops or pauses (a replaced one
// too), so no switch, hold or scene change clicks. Volume changes glide over the same time.
//
// Silence costs nothing: once nothing has been heard for kHoldSeconds (no sound playing, every
// fade over) the mixer lets its device go (releaseDevice), and it wants it back (wantDevice) as
// soon as a sound starts or resumes. Nothing moves while the device is let go: a paused sound
// keeps its place, so where music resumes does not depend on whether the device stopped.
//
// mix() runs on the audio thread, everything else on the main thread; one lock keeps them apart,
// held by mix() for the length of one device buffer's work.
class SoundMixer : public engine::AudioBackend {
  public:
    SoundMixer(DeviceFormat device, std::vector<game::SoundClip> clips, engine::Log& log);
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    void play(int voice, const std::string& clip, float volume, bool loop) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void stop(int voice) override;
    // Reaches the voice's lasting sound; one-shots keep the volume they started at.
    void setVolume(int voice, float volume) override;

    bool isPlaying(int voice) const;
    bool isPaused(int voice) const;
    // Sounds playing or paused now.
    int sounding() const;
    // Whether the clip can be played now without being made first.
    bool hasClip(const std::string& clip) const;

    // Adds what plays to `stream` (`bytes` of the device's format, silence or earlier sound on
    // entry) and moves every unpaused sound on by that much.
    void mix(uint8_t* stream, int bytes);

    // Memory held for the sounds: effects made so far; the pieces music is made in and the notes
    // of the songs played so far.
    size_t effectBytes() const;
    size_t musicBytes() const;

    // Whether the device has been let go (and not yet wanted back).
    bool deviceReleased() const;

    static constexpr int kMostSounds = 32;
    // The length of every fade: long enough to take the click out of a cut, short enough to be
    // heard as a cut.
    static constexpr float kFadeSeconds = 0.006f;
    // Music is made this many frames at a time, whatever the device's buffer (the window's
    // buffer is one piece).
    static constexpr size_t kPieceFrames = 1024;
    // Silence this long lets the device go: long enough that a run of taps keeps it, short
    // enough that a screen left alone soon costs nothing.
    static constexpr float kHoldSeconds = 1.0f;

  protected:
    // The mixer of a device that says its format only once it is open: it plays nothing until
    // useFormat, which comes before the device first calls mix().
    SoundMixer(std::vector<game::SoundClip> clips, engine::Log& log);
    void useFormat(DeviceFormat device);

    // The device may stop calling mix(): nothing would be heard. Called from mix(), on the audio
    // thread, with the mixer's lock held: it must not wait for the device.
    virtual void releaseDevice() {}
    // The device is wanted again: a sound started or resumed. Called on the thread of that
    // call, after the mixer's lock is let go (a device may wait on its audio thread, which
    // takes that lock).
    virtual void wantDevice() {}

  private:
    struct Effect {
        std::vector<uint8_t> samples;  // mono, in the device's sample format
    };
    struct Sound {
        int voice = 0;
        std::string clip;
        const Effect* effect = nullptr;    // null: music, made as it plays
        const MusicLoop* music = nullptr;  // what the music is made from
        size_t frames = 0;
        size_t at = 0;     // the next frame to play
        float volume = 0;  // what was asked for; `level` glides to it
        float level = 0;   // the volume now
        float gain = 0;    // the fade now, 0 … 1
        bool loop = false;
        bool lasting = false;
        bool paused = false;    // asked to pause: fades out, then holds its place
        bool stopping = false;  // asked to stop (or replaced): fades out, then goes
        bool silent() const { return gain <= 0 && (paused || stopping); }
    };

    const game::SoundClip* find(const std::string& clip) const;
    // Under the lock: whether the device was let go, now wanted back (the caller then calls
    // wantDevice once the lock is let go).
    bool takeBackDevice();
    const Effect* effect(const game::SoundClip& clip);
    const MusicLoop* music(const game::SoundClip& clip);
    // Adds `frames` frames of the sound from its current frame on, not past its end, with its
    // fade and volume moving frame by frame; returns the frames it went on by (fewer when a
    // fade out ends inside the piece).
    size_t mixPiece(Sound& s, uint8_t* out, size_t frames);
    void fadeOut(Sound& s, bool stop);

    DeviceFormat device_;
    size_t sampleBytes_;
    std::vector<game::SoundClip> clips_;
    engine::Log& log_;

    mutable std::mutex mutex_;
    std::map<std::string, Effect> effects_;   // added to under the lock, never changed after
    std::map<std::string, MusicLoop> music_;  // the same
    std::vector<Sound> sounds_;
    float fadeStep_ = 1;                // the change of a fade in one frame
    size_t holdFrames_ = 0;             // kHoldSeconds in frames
    size_t quietFrames_ = 0;            // frames mixed since a sound was last heard
    bool released_ = false;             // the device has been let go
    std::vector<float> piece_;          // one piece of music
    std::vector<uint8_t> devicePiece_;  // one piece in the device's format, every channel
};

// Converts mono samples in [-1, 1] to the mixer's format and channel count. Empty when the
// format is not one we write.
std::vector<uint8_t> toDeviceFormat(const std::vector<float>& mono, uint16_t format, int channels);

// The bytes of one sample in a format toDeviceFormat writes; 0 for others.
size_t sampleBytes(uint16_t format);

}  // namespace frontend
