// The driver's view of the screen around the board: stored progress, panels, buttons, labels.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/summary/summary.h"

namespace game {

namespace {

// Labels a test or a script reads, by object name; the text is the first under the object.
// Names missing from the current scene are left out.
constexpr const char* kLabels[] = {
    "puantext",          "rekortext",          "elmastext",           "rewardText",
    "alpuanAnimText",    "combo_TMP",          "congratsAnim",        "smasHText",
    "nbBeforeBlockText", "nbNowBlockText",     "nbNextBlockText",     "noDiaText",
    "claimText",         "goverElmasText",     "goverPuanText",       "goverRekorText",
    "revElmasText",      "revElmasUzunText",   "bAdBeforeBlockText",  "bAdNowBlockText",
    "bAdNextBlockText",  "bElNowBlockText",    "bElNextBlockText",    "bAdElBeforeBlockText",
    "bAdElNowBlockText", "bAdElNextBlockText", "bAdElElNowBlockText", "bAdElElNextBlockText",
    "asElmasText",       "asRekorText",        "asNoticeText",        "goverSureText",
    "paAgainSureText",   "kisaMesajText",
};

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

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

void addScreenState(nlohmann::json& state, engine::Runtime& rt) {
    state["progress"] = progressSummary();
    nlohmann::json panels = nlohmann::json::object();
    nlohmann::json buttons = nlohmann::json::object();
    nlohmann::json labels = nlohmann::json::object();
    if (engine::Object* root = rt.root()) {
        // Panels are the input-blocking images named "panel…"; buttons are found by component.
        engine::forEachInTree(*root, [&](engine::Object& o) {
            if (startsWith(o.name(), "panel") && o.image() && o.image()->blocksInput)
                panels[o.name()] = o.activeInHierarchy();
            if (o.button()) {
                nlohmann::json& b = buttons[o.name()];
                b = {{"shown", o.activeInHierarchy()}, {"interactable", o.button()->interactable}};
                // A button whose own image is a picture (the switches) shows which one.
                if (o.image() && o.image()->shape == engine::Shape::Icon)
                    b["picture"] = o.image()->icon;
            }
        });
        for (const char* name : kLabels)
            if (engine::Object* o = root->find(name))
                if (engine::Text* t = o->label()) labels[name] = t->text;
    }
    state["panels"] = panels;
    state["buttons"] = buttons;
    state["labels"] = labels;
}

}  // namespace game
