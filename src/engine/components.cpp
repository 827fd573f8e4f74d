/*
 * Plays key-frame clips on an object and passes sound calls on to the audio engine. Each frame
 * advance() moves the clip's clock, sample() turns that time into one value per track, and apply()
 * writes the values over the owner's own. An AudioSource acts through one voice, opened when it is
 * built and closed when it is destroyed.
 */
#include "engine/components.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/object.h"

namespace engine {

// Times outside the keys take the nearest end's value; a track with no keys gives 0, which is
// still written to its property. With keys 0 at 0 s and 10 at 2 s, t = 0.5 gives f = 0.25 and the
// value 2.5.
static float sample(const AnimTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return 0;
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    for (size_t i = 1; i < k.size(); ++i) {
        if (t <= k[i].time) {
            float span = k[i].time - k[i - 1].time;
            float f = span > 0 ? (t - k[i - 1].time) / span : 1;
            return k[i - 1].value + (k[i].value - k[i - 1].value) * f;
        }
    }
    return k.back().value;
}

// An unknown name leaves the running clip as it is, and of two clips with one name the first wins.
// The pose itself changes only at the next advance().
void Animator::play(const std::string& clip) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == clip) {
            current_ = static_cast<int>(i);
            time_ = 0;
            return;
        }
    }
}

void Animator::playIfIdle(const std::string& clip) {
    if (isPlaying() && currentClip() == clip) return;
    play(clip);
}

const std::string& Animator::currentClip() const {
    static const std::string none;
    return current_ >= 0 ? clips[current_].name : none;
}

void Animator::advance(Object& owner, float dt) {
    if (current_ < 0) return;
    const AnimClip& clip = clips[current_];
    time_ += dt;
    // A looping clip of length 0 takes the one-shot way below: taking 0 off the time would never
    // end the loop.
    if (clip.loop && clip.length > 0) {
        while (time_ > clip.length) time_ -= clip.length;
        apply(owner, clip, time_);
        return;
    }
    // Clamped to the clip's end before it stops, so the object keeps the final pose even when a
    // long frame overshoots.
    apply(owner, clip, std::min(time_, clip.length));
    if (time_ >= clip.length) current_ = -1;
}

void Animator::apply(Object& owner, const AnimClip& clip, float t) const {
    for (const auto& track : clip.tracks) {
        float v = sample(track, t);
        switch (track.property) {
            case AnimProperty::PositionX:
                owner.localPosition.x = v;
                break;
            case AnimProperty::PositionY:
                owner.localPosition.y = v;
                break;
            case AnimProperty::ScaleX:
                owner.localScale.x = v;
                break;
            case AnimProperty::ScaleY:
                owner.localScale.y = v;
                break;
            case AnimProperty::ScaleXY:
                owner.localScale.x = v;
                owner.localScale.y = v;
                break;
            case AnimProperty::Alpha:
                if (owner.image()) owner.image()->color.a = v;
                if (owner.text()) owner.text()->color.a = v;
                break;
        }
    }
}

AudioSource::AudioSource(Audio& audio) : audio_(audio), voice_(audio.openVoice()) {}
AudioSource::~AudioSource() {
    audio_.closeVoice(voice_);
}
void AudioSource::playOneShot(const std::string& c, float v) {
    audio_.playOneShot(voice_, c, v);
}
void AudioSource::play() {
    if (!clip.empty()) audio_.play(voice_, clip, volume, loop);
}
void AudioSource::pause() {
    audio_.pause(voice_);
}
void AudioSource::resume() {
    audio_.resume(voice_);
}
void AudioSource::stop() {
    audio_.stop(voice_);
}
bool AudioSource::isPlaying() const {
    return audio_.isPlaying(voice_);
}
bool AudioSource::isPaused() const {
    return audio_.isPaused(voice_);
}
void AudioSource::setVolume(float v) {
    // Kept as well as sent, so a later play() starts at this volume.
    volume = v;
    audio_.setVolume(voice_, v);
}

}  // namespace engine
