// The driver's view of the screen around the board: stored progress, panels, buttons, labels.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/summary/summary.h"

namespace game {

namespace {

void writeProgress(JsonText& j) {
    j.beginObject();
    j.field("bloksayiBas", AS_Yonetim::bloksayiBas);
    j.field("bloksayiSon", AS_Yonetim::bloksayiSon);
    j.field("elmasrak", AS_Yonetim::elmasrak);
    j.field("goversayi", AS_Yonetim::goversayi);
    j.field("musicOnOff", AS_Yonetim::musicOnOff);
    j.field("muzikdurdubool", AS_Yonetim::muzikdurdubool);
    j.field("puanrak", AS_Yonetim::puanrak);
    j.field("rekorrak", AS_Yonetim::rekorrak);
    j.field("shownextblock", AS_Yonetim::shownextblock);
    j.field("soundOnOff", AS_Yonetim::soundOnOff);
    j.field("uebsayi", AS_Yonetim::uebsayi);
    j.endObject();
}

// `value` writes the key as well as the value, and may write nothing for an object. The index
// hands over its entries sorted and without duplicate names, which gives the key order JsonText
// needs. Entries whose object is missing are skipped.
void writeFound(JsonText& j, const std::vector<SceneIndex::Entry>& entries, auto&& value) {
    j.beginObject();
    for (const SceneIndex::Entry& e : entries)
        if (engine::Object* o = e.object.get()) value(e.name, *o);
    j.endObject();
}

}  // namespace

// The same statics as writeProgress, so a new one belongs in both. The order is free here, since
// the JSON object sorts its keys itself.
nlohmann::json progressSummary() {
    return {
        {"puanrak", AS_Yonetim::puanrak},
        {"rekorrak", AS_Yonetim::rekorrak},
        {"elmasrak", AS_Yonetim::elmasrak},
        {"uebsayi", AS_Yonetim::uebsayi},
        {"goversayi", AS_Yonetim::goversayi},
        {"shownextblock", AS_Yonetim::shownextblock},
        {"bloksayiBas", AS_Yonetim::bloksayiBas},
        {"bloksayiSon", AS_Yonetim::bloksayiSon},
        {"musicOnOff", AS_Yonetim::musicOnOff},
        {"soundOnOff", AS_Yonetim::soundOnOff},
        {"muzikdurdubool", AS_Yonetim::muzikdurdubool},
    };
}

// Expects an index already updated for the current scene. Each part is built only if the answer
// wants it, and each writer is used up before the next out.field(), which ends the previous
// field's text.
void writeScreenState(StateWriter& out, const SceneIndex& index) {
    if (JsonText* j = out.field("progress")) writeProgress(*j);
    if (JsonText* j = out.field("panels"))
        writeFound(*j, index.panels(), [&](const std::string& name, engine::Object& o) {
            j->field(name, o.activeInHierarchy());
        });
    if (JsonText* j = out.field("buttons"))
        writeFound(*j, index.buttons(), [&](const std::string& name, engine::Object& o) {
            j->key(name).beginObject();
            // The index lists under buttons only objects that had a button when looked up, hence
            // no null check.
            j->field("interactable", o.button()->interactable);
            // A button whose own image is a picture (the switches) shows which one.
            if (o.image() && o.image()->shape == engine::Shape::Icon)
                j->field("picture", o.image()->icon);
            // "shown" sorts after the optional "picture", so the order holds with or without it.
            j->field("shown", o.activeInHierarchy());
            j->endObject();
        });
    // The text is the first under the object.
    if (JsonText* j = out.field("labels"))
        writeFound(*j, index.labels(), [&](const std::string& name, engine::Object& o) {
            // An object without a text gets no key at all, rather than an empty string.
            if (engine::Text* t = o.label()) j->field(name, t->text);
        });
}

}  // namespace game
