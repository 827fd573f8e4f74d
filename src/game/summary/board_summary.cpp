// The driver's view of the board: what lies on it, the two waiting blocks, the thrown block and
// whether the play area takes presses.
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/summary/summary.h"

namespace game {

namespace {

using nlohmann::json;

json waiting(const engine::ObjectRef& ref) {
    engine::Object* b = ref.get();
    if (!b) return nullptr;
    return {{"tag", b->tag}, {"shown", b->activeInHierarchy()}};
}

}  // namespace

// Only while a board exists: off the game screen the summary has no board keys at all.
void addBoardState(json& state, engine::Runtime&) {
    KoordKontrol* board = KoordKontrol::instance;
    if (!board) return;
    json blocks = json::array();
    for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
        engine::Object* b = r.get();
        if (!b) continue;
        engine::Object* crown = block_parts::crown(*b);
        engine::Light2D* light = block_parts::light(*b);
        blocks.push_back({{"tag", b->tag},
                          {"x", b->localPosition.x},
                          {"y", b->localPosition.y},
                          {"scale", b->localScale.x},
                          {"crown", crown && crown->activeSelf()},
                          {"light", light && light->enabled}});
    }
    state["board"] = blocks;
    state["current"] = waiting(KoordKontrol::blokumuz);
    state["next"] = waiting(KoordKontrol::sonrakiblokumuz);
    json thrown = nullptr;
    if (engine::Object* t = board->yeniBlok.get())
        thrown = {{"tag", t->tag}, {"x", t->localPosition.x}, {"y", t->localPosition.y}};
    state["thrown"] = thrown;
    state["touch"] = board->boardTouch();
}

}  // namespace game
