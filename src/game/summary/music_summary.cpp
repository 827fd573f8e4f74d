// The driver's view of the screen's music player.
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "game/mainscreen/bgMusic.h"
#include "game/summary/summary.h"

namespace game {

void addMusicState(nlohmann::json& state, engine::Runtime& rt) {
    nlohmann::json music = {
        {"playing", false}, {"paused", false}, {"volumeScale", 0}, {"clip", ""}, {"position", 0}};
    engine::Object* o = rt.find("bgMusic");
    bgMusic* player = o ? o->behaviour<bgMusic>() : nullptr;
    if (engine::AudioSource* source = player ? o->audioSource() : nullptr)
        music = {{"playing", source->isPlaying()},
                 {"paused", source->isPaused()},
                 {"volumeScale", player->volumeScale()},
                 {"clip", source->clip},
                 {"position", source->time()}};
    state["music"] = music;
}

}  // namespace game
