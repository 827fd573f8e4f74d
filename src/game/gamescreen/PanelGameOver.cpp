/*
 * Formats AS_Yonetim's current totals into the panel's labels on each show, so reopening it after
 * a confirmation picks up any change.
 */
#include "game/gamescreen/PanelGameOver.h"

#include "engine/fresh_statics.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/values/number_display.h"

PanelGameOver* PanelGameOver::instance = nullptr;
float PanelGameOver::revElmasSayi = 0;

const engine::FreshStatics<PanelGameOver> kFresh;  // the values just defined

PanelGameOver::~PanelGameOver() {
    // An older panel destroyed after a newer one was shown must not clear the newer one's pointer.
    if (instance == this) instance = nullptr;
}

namespace {

void setLabel(const engine::ObjectRef& holder, float value) {
    // An unset reference or an object without a label is skipped.
    if (engine::Object* o = holder.get())
        if (engine::Text* t = o->label()) t->text = numberDisplay(value);
}

}  // namespace

void PanelGameOver::onShow() {
    instance = this;
    setLabel(goverElmasText, AS_Yonetim::elmasrak);
    setLabel(goverPuanText, AS_Yonetim::puanrak);
    setLabel(goverRekorText, AS_Yonetim::rekorrak);
}
