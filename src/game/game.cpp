#include "game/game.h"

#include "engine/behaviour.h"
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/gamescreen/PanelGameOver.h"
#include "game/persistence/AS_Yonetim.h"
#include "game/persistence/VeriKumesi.h"
#include "game/scenes/demo_scene.h"
#include "game/scenes/game_screen.h"
#include "game/sounds.h"
#include "game/state/state.h"

namespace game {

namespace {

struct SceneEntry {
    const char* name;
    engine::SceneBuilder build;
};

// One table from scene name to builder.
const SceneEntry kScenes[] = {
    {"demo", buildDemoScene},
    {"Oyun_Ekrani", buildGameScreen},
};

// Restores every process-wide static of the game to its fresh-process value.
void resetStatics() {
    AS_Yonetim::resetStatics();
    OyunYonet::resetStatics();
    KoordKontrol::resetStatics();
    VeriKumesi::resetStatics();
    PanelGameOver::resetStatics();
}

}  // namespace

void registerGame(engine::Runtime& runtime) {
    for (const auto& s : kScenes) runtime.registerScene(s.name, s.build);
    for (const auto& c : kSoundClips)
        runtime.audio().registerClip(std::string(c.name), c.seconds, c.music);
    runtime.setProcessStart(resetStatics);
}

std::string firstScene() {
    return "Oyun_Ekrani";
}

nlohmann::json stateSummary(engine::Runtime& runtime) {
    nlohmann::json s = nlohmann::json::object();
    addBoardState(s, runtime);
    addScreenState(s, runtime);
    if (runtime.isLoaded("demo")) {
        if (engine::Object* b = runtime.find("demoButton"))
            s["demo"]["button"] = b->button()->interactable;
        if (engine::Object* t = runtime.find("demoTile")) s["demo"]["tileX"] = t->localPosition.x;
        if (engine::Object* c = runtime.find("demoCounter")) s["demo"]["counter"] = c->text()->text;
        if (engine::Object* h = runtime.find("demoHidden")) s["demo"]["hidden"] = !h->activeSelf();
        if (engine::Object* p = runtime.find("demoPulse"))
            s["demo"]["pulseScale"] = p->localScale.x;
    }
    return s;
}

}  // namespace game
