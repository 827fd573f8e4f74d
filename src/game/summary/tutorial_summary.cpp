// The driver's view of the tutorial: the blocks of its play area, the finger, the five columns,
// the pop-up, the final question, the three buttons and the script's shared flags. Colours are
// 8-bit components, as the tutorial's colours are given.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "game/summary/summary.h"
#include "game/tutorial/htpYonetim.h"

namespace game {

namespace {

using nlohmann::json;

json colour8(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    return json::array({byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
}

bool shown(const engine::ObjectRef& ref) {
    return ref && ref->activeInHierarchy();
}

// Blocks by name: the tiles of the play area, the ones in the scene from the start and the copies.
json blocks(const htpYonetim& m) {
    json out = json::object();
    engine::Object* area = m.oyunalanih.get();
    if (!area) return out;
    for (const auto& c : area->children()) {
        engine::Text* label = c->label();
        if (!c->image() || !label) continue;
        out[c->name()] = {{"label", label->text},
                          {"colour", colour8(c->image()->color)},
                          {"x", c->localPosition.x},
                          {"y", c->localPosition.y},
                          {"shown", c->activeInHierarchy()}};
    }
    return out;
}

json columns(const htpYonetim& m) {
    json out = json::array();
    for (const engine::ObjectRef* s : {&m.sutun1, &m.sutun2, &m.sutun3, &m.sutun4, &m.sutun5}) {
        engine::Object* o = s->get();
        if (!o) {
            out.push_back(nullptr);
            continue;
        }
        out.push_back({{"name", o->name()},
                       {"colour", o->image() ? colour8(o->image()->color) : json(nullptr)},
                       {"touch", o->touchArea() && o->touchArea()->enabled}});
    }
    return out;
}

json labelled(const engine::ObjectRef& ref) {
    engine::Object* o = ref.get();
    engine::Text* t = o ? o->label() : nullptr;
    return {{"shown", shown(ref)}, {"text", t ? json(t->text) : json(nullptr)}};
}

}  // namespace

void addTutorialState(json& state, engine::Runtime&) {
    const htpYonetim* m = htpYonetim::instance;
    if (!m) return;
    engine::Object* finger = m->fingerI.get();
    engine::Object* popup = m->niceworkAnimli.get();
    json pop = labelled(m->niceworkAnimli);
    pop["scale"] = popup ? popup->localScale.x : 0.0f;
    state["tutorial"] = {
        {"blocks", blocks(*m)},
        {"blokumuz", m->blokumuz ? json(m->blokumuz->name()) : json(nullptr)},
        {"finger",
         {{"shown", shown(m->fingerI)},
          {"x", finger ? finger->localPosition.x : 0.0f},
          {"y", finger ? finger->localPosition.y : 0.0f}}},
        {"columns", columns(*m)},
        {"popup", pop},
        {"question", labelled(m->finalSoruText)},
        {"buttons",
         {{"replayB", shown(m->replayB)}, {"okB", shown(m->okB)}, {"skipB", shown(m->skipB)}}},
        {"flags",
         {{"firlat1bool", htpYonetim::firlat1bool},
          {"firlat2bool", htpYonetim::firlat2bool},
          {"firlat3bool", htpYonetim::firlat3bool},
          {"firlat4bool", htpYonetim::firlat4bool},
          {"yapildi1bool", htpYonetim::yapildi1bool},
          {"yapildi2bool", htpYonetim::yapildi2bool},
          {"yapildi3bool", htpYonetim::yapildi3bool},
          {"yapildi4bool", htpYonetim::yapildi4bool}}},
    };
}

}  // namespace game
