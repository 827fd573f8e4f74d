// The driver's view of the tutorial: the blocks of its play area, the finger, the five columns,
// the pop-up, the final question, the three buttons and the script's shared flags. Colours are
// 8-bit components, as the tutorial's colours are given. Written straight as text, keys in name
// order as a JSON object keeps them.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "game/summary/summary.h"
#include "game/tutorial/htpYonetim.h"

namespace game {

namespace {

void colour8(JsonText& j, const engine::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    j.beginArray();
    j.value(byte(c.r)), j.value(byte(c.g)), j.value(byte(c.b)), j.value(byte(c.a));
    j.endArray();
}

bool shown(const engine::ObjectRef& ref) {
    return ref && ref->activeInHierarchy();
}

// Blocks by name: the tiles of the play area, the ones in the scene from the start and the copies.
// In name order, and of two of one name the later in the tree, as a JSON object keeps them.
void blocks(JsonText& j, const htpYonetim& m) {
    std::vector<std::pair<const std::string*, engine::Object*>> tiles;
    if (engine::Object* area = m.oyunalanih.get())
        for (const auto& c : area->children())
            if (c->image() && c->label()) tiles.emplace_back(&c->name(), c.get());
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const auto& a, const auto& b) { return *a.first < *b.first; });
    j.beginObject();
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (i + 1 < tiles.size() && *tiles[i + 1].first == *tiles[i].first) continue;
        engine::Object& c = *tiles[i].second;
        j.key(*tiles[i].first).beginObject();
        j.key("colour");
        colour8(j, c.image()->color);
        j.field("label", c.label()->text);
        j.field("shown", c.activeInHierarchy());
        j.field("x", c.localPosition.x);
        j.field("y", c.localPosition.y);
        j.endObject();
    }
    j.endObject();
}

void columns(JsonText& j, const htpYonetim& m) {
    j.beginArray();
    for (const engine::ObjectRef* s : {&m.sutun1, &m.sutun2, &m.sutun3, &m.sutun4, &m.sutun5}) {
        engine::Object* o = s->get();
        if (!o) {
            j.null();
            continue;
        }
        j.beginObject();
        j.key("colour");
        if (o->image())
            colour8(j, o->image()->color);
        else
            j.null();
        j.field("name", o->name());
        j.field("touch", o->touchArea() && o->touchArea()->enabled);
        j.endObject();
    }
    j.endArray();
}

// A shown flag and the first text under the object; `scale` first when given (in name order).
void labelled(JsonText& j, const engine::ObjectRef& ref, const float* scale = nullptr) {
    engine::Object* o = ref.get();
    engine::Text* t = o ? o->label() : nullptr;
    j.beginObject();
    if (scale) j.field("scale", *scale);
    j.field("shown", shown(ref));
    j.key("text");
    if (t)
        j.value(t->text);
    else
        j.null();
    j.endObject();
}

}  // namespace

void writeTutorialState(StateWriter& out, engine::Runtime&) {
    const htpYonetim* m = htpYonetim::instance;
    if (!m) return;
    JsonText* j = out.field("tutorial");
    if (!j) return;
    engine::Object* finger = m->fingerI.get();
    engine::Object* popup = m->niceworkAnimli.get();
    j->beginObject();
    j->key("blocks");
    blocks(*j, *m);
    j->key("blokumuz");
    if (m->blokumuz)
        j->value(m->blokumuz->name());
    else
        j->null();
    j->key("buttons").beginObject();
    j->field("okB", shown(m->okB));
    j->field("replayB", shown(m->replayB));
    j->field("skipB", shown(m->skipB));
    j->endObject();
    j->key("columns");
    columns(*j, *m);
    j->key("finger").beginObject();
    j->field("shown", shown(m->fingerI));
    j->field("x", finger ? finger->localPosition.x : 0.0f);
    j->field("y", finger ? finger->localPosition.y : 0.0f);
    j->endObject();
    j->key("flags").beginObject();
    j->field("firlat1bool", htpYonetim::firlat1bool);
    j->field("firlat2bool", htpYonetim::firlat2bool);
    j->field("firlat3bool", htpYonetim::firlat3bool);
    j->field("firlat4bool", htpYonetim::firlat4bool);
    j->field("yapildi1bool", htpYonetim::yapildi1bool);
    j->field("yapildi2bool", htpYonetim::yapildi2bool);
    j->field("yapildi3bool", htpYonetim::yapildi3bool);
    j->field("yapildi4bool", htpYonetim::yapildi4bool);
    j->endObject();
    const float scale = popup ? popup->localScale.x : 0.0f;
    j->key("popup");
    labelled(*j, m->niceworkAnimli, &scale);
    j->key("question");
    labelled(*j, m->finalSoruText);
    j->endObject();
}

}  // namespace game
