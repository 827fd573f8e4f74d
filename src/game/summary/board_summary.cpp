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

void waiting(StateWriter& out, const char* field, const engine::ObjectRef& ref) {
    JsonText* j = out.field(field);
    if (!j) return;
    engine::Object* b = ref.get();
    if (!b) return j->null();
    j->beginObject();
    j->field("shown", b->activeInHierarchy());
    j->field("tag", b->tag);
    j->endObject();
}

}  // namespace

// Only while a board exists: off the game screen the summary has no board keys at all.
void writeBoardState(StateWriter& out, engine::Runtime&) {
    KoordKontrol* board = KoordKontrol::instance;
    if (!board) return;
    if (JsonText* j = out.field("board")) {
        j->beginArray();
        for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
            engine::Object* b = r.get();
            if (!b) continue;
            engine::Object* crown = block_parts::crown(*b);
            engine::Light2D* light = block_parts::light(*b);
            j->beginObject();
            j->field("crown", crown && crown->activeSelf());
            j->field("light", light && light->enabled);
            j->field("scale", b->localScale.x);
            j->field("tag", b->tag);
            j->field("x", b->localPosition.x);
            j->field("y", b->localPosition.y);
            j->endObject();
        }
        j->endArray();
    }
    waiting(out, "current", KoordKontrol::blokumuz);
    waiting(out, "next", KoordKontrol::sonrakiblokumuz);
    if (JsonText* j = out.field("thrown")) {
        if (engine::Object* t = board->yeniBlok.get()) {
            j->beginObject();
            j->field("tag", t->tag);
            j->field("x", t->localPosition.x);
            j->field("y", t->localPosition.y);
            j->endObject();
        } else {
            j->null();
        }
    }
    if (JsonText* j = out.field("touch")) j->value(board->boardTouch());
}

}  // namespace game
