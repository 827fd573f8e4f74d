/*
 * Models what each voice is playing from clip lengths and elapsed time, and forwards changes to a
 * backend when one is set. Whether a voice is playing is answered from this model, not by the
 * backend, so it works without sound output. Time passes for voices only in advance, and calls
 * naming an unknown voice have no effect.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Audio::registerClip(const std::string& name, float seconds, bool music) {
    clips_[name] = {seconds, music};
}

// An unregistered clip has length zero, so playing it without looping does not make its voice
// count as playing.
float Audio::clipLength(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0.0f : it->second.seconds;
}

bool Audio::isMusic(const std::string& name) const {
    auto it = clips_.find(name);
    return it != clips_.end() && it->second.music;
}

std::vector<PlayedSound> Audio::drainPlayed() {
    std::vector<PlayedSound> out;
    out.swap(played_);
    return out;
}

int Audio::openVoice() {
    int v = nextVoice_++;
    voices_[v] = Voice{};
    return v;
}

void Audio::closeVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (backend_ && (it->second.remaining > 0 || it->second.loop)) backend_->stop(voice);
    voices_.erase(it);
}

void Audio::playOneShot(int voice, const std::string& clip, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The log stops growing at 10000 entries until it is drained or reset; the sound itself still
    // plays.
    if (played_.size() < 10000) played_.push_back({clip, volume});
    Voice& v = it->second;
    // A looping voice keeps its loop's clip, whose length advance needs to wrap the position.
    if (!v.loop) v.clip = clip;
    // One-shots overlap on a voice: with 2 seconds left, adding a 0.5-second clip keeps 2.
    v.remaining = std::max(v.remaining, clipLength(clip));
    if (backend_) backend_->play(voice, clip, volume, false);
}

void Audio::play(int voice, const std::string& clip, float volume, bool loop) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v = Voice{clip, clipLength(clip), 0, loop, false, volume};
    if (backend_) backend_->play(voice, clip, volume, loop);
}

void Audio::pause(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused) return;
    // An idle voice cannot be paused, so isPaused stays false for it.
    if (it->second.remaining <= 0 && !it->second.loop) return;
    it->second.paused = true;
    if (backend_) backend_->pause(voice);
}

void Audio::resume(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    if (backend_) backend_->resume(voice);
}

void Audio::stop(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.remaining = 0;
    it->second.loop = false;
    it->second.paused = false;
    if (backend_) backend_->stop(voice);
}

void Audio::setVolume(int voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (backend_) backend_->setVolume(voice, volume);
}

bool Audio::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    return !v.paused && (v.loop || v.remaining > 0);
}

bool Audio::isPaused(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

float Audio::position(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    const Voice& v = it->second;
    return v.loop || v.remaining > 0 ? v.position : 0.0f;
}

void Audio::advance(float dt) {
    for (auto& [id, v] : voices_) {
        if (v.paused) continue;
        if (v.loop) {
            const float length = clipLength(v.clip);
            // In a 3-second loop, 2.75 plus 0.5 wraps to 0.25. The length check keeps fmod from
            // dividing by zero and yielding NaN.
            v.position = length > 0 ? std::fmod(v.position + dt, length) : 0.0f;
        } else if (v.remaining > 0) {
            v.remaining = std::max(0.0f, v.remaining - dt);
            v.position = std::min(v.position + dt, clipLength(v.clip));
        }
    }
}

// Registered clips and the backend are kept. Voice numbers start again at 1, so numbers held from
// before must not be reused.
void Audio::reset() {
    voices_.clear();
    played_.clear();
    nextVoice_ = 1;
}

}  // namespace engine
