#include "game/scenes/music_player.h"

#include "engine/runtime.h"
#include "game/mainscreen/bgMusic.h"

namespace game {

namespace {

// The source's own loudness; each screen's player scales it (the game screen plays quieter).
constexpr float kMusicVolume = 0.8f;

}  // namespace

engine::Object& addMusicPlayer(engine::Runtime& rt, engine::Object& parent,
                               const std::string& clip) {
    engine::Object& o = parent.createChild("bgMusic");
    o.addAudioSource(rt.audio()).volume = kMusicVolume;
    o.addBehaviour<bgMusic>().bgsound = clip;
    return o;
}

}  // namespace game
