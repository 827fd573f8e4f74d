/*
 * Reads one setting and repaints the symbol, plate and word from it on show and on every update,
 * so a change made elsewhere appears without a notification.
 */
#include "game/mainscreen/SwitchLook.h"

#include "engine/runtime.h"
#include "game/mainscreen/AS_Yonetim.h"

bool SwitchLook::on() {
    switch (setting) {
        case Setting::Music:
            // Any value but 0 counts as on, so 2 lights the switch too.
            return AS_Yonetim::musicOnOff != 0;
        case Setting::Sound:
            return AS_Yonetim::soundOnOff != 0;
        case Setting::ReducedMotion:
            // Until bound, the runtime is not asked and the switch reads as off.
            return bound() && rt().presentation().reducedMotion;
        case Setting::Fullscreen:
            return bound() && rt().presentation().fullscreen;
    }
    return false;
}

void SwitchLook::show() {
    const bool lit = on();
    if (engine::Object* s = symbol.get(); s && s->image())
        s->image()->color = lit ? kOnSymbol : kOffSymbol;
    if (engine::Object* p = plate.get(); p && p->image())
        p->image()->color = lit ? kOnPlate : kOffPlate;
    if (engine::Object* w = state.get(); w && w->text()) {
        w->text()->text = lit ? "ON" : "OFF";
        w->text()->color = lit ? kOnWord : kOffWord;
    }
}
