// The diamonds: every change of the balance goes through here, so the static, the stored key and
// the labels on screen never disagree.
#include "engine/runtime.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"
#include "game/values/number_display.h"

namespace {

// Every label of the three screens that shows the balance, by object name.
constexpr const char* kBalanceLabels[] = {"elmastext", "asElmasText", "goverElmasText",
                                          "noDiaText"};

}  // namespace

void AS_Yonetim::addDiamonds(engine::Runtime& rt, float amount, bool showNow) {
    elmasrak += amount;
    rt.prefs().setFloat(keys::elmasrak.name, elmasrak);
    if (showNow) showDiamonds(rt);
}

bool AS_Yonetim::spendDiamonds(engine::Runtime& rt, float price) {
    if (!(elmasrak >= price)) return false;
    elmasrak -= price;
    rt.prefs().setFloat(keys::elmasrak.name, elmasrak);
    showDiamonds(rt);
    return true;
}

void AS_Yonetim::showDiamonds(engine::Runtime& rt) {
    const std::string text = numberDisplay(elmasrak);
    for (const char* name : kBalanceLabels)
        if (engine::Object* o = rt.find(name))
            if (engine::Text* t = o->label()) t->text = text;
}
