#include "game/mainscreen/sound_effects.h"

#include "engine/components.h"
#include "game/mainscreen/AS_Yonetim.h"

namespace game {

bool playEffect(engine::AudioSource* source, const std::string& clip, float volume) {
    // A skipped effect is never queued: switching the sound back on plays nothing from before.
    if (AS_Yonetim::soundOnOff != 1 || !source) return false;
    source->playOneShot(clip, volume);
    return true;
}

}  // namespace game
