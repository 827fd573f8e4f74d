#pragma once
#include <string>

namespace engine {
class AudioSource;
}

namespace game {

// Plays a sound effect once at its volume, only while the sound switch is on; the one call every
// effect of the game goes through. Returns whether it played.
bool playEffect(engine::AudioSource* source, const std::string& clip, float volume);

}  // namespace game
