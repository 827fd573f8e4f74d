// The driver's view of the screen's music player.
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "game/mainscreen/bgMusic.h"
#include "game/summary/summary.h"

namespace game {

// The field is opened before the player is looked for, so a scene without one still gets a "music"
// object with the same five keys.
void writeMusicState(StateWriter& out, const SceneIndex& index) {
    JsonText* j = out.field("music");
    if (!j) return;
    engine::Object* o = index.music();
    bgMusic* player = o ? o->behaviour<bgMusic>() : nullptr;
    // The source is taken only when the player exists, so a non-null `source` also vouches for
    // `player` below.
    engine::AudioSource* source = player ? o->audioSource() : nullptr;
    j->beginObject();
    if (source) {
        j->field("clip", source->clip);
        j->field("paused", source->isPaused());
        j->field("playing", source->isPlaying());
        j->field("position", source->time());
        j->field("volumeScale", player->volumeScale());
    } else {
        j->field("clip", "");
        j->field("paused", false);
        j->field("playing", false);
        j->field("position", 0);
        j->field("volumeScale", 0);
    }
    j->endObject();
}

// Runs the text writer on a fresh index and parses the result back, so both forms come from the
// same code. An earlier "music" in `state` is replaced.
void addMusicState(nlohmann::json& state, engine::Runtime& rt) {
    SceneIndex index;
    index.update(rt);
    StateWriter out;
    out.start({"music"});
    writeMusicState(out, index);
    std::string text;
    out.finish(text);
    state["music"] = nlohmann::json::parse(text)["music"];
}

}  // namespace game
