// The main screen's manager: the shared progress and switch fields, the screen's start-up and
// the back key.
#include "game/mainscreen/AS_Yonetim.h"

#include "engine/fresh_statics.h"
#include "engine/runtime.h"
#include "game/mainscreen/AS_Buttons.h"
#include "game/persistence/keys.h"
#include "game/values/number_display.h"

AS_Yonetim* AS_Yonetim::instance = nullptr;

// A first run's values, taken from the key table so the two cannot drift apart.
float AS_Yonetim::puanrak = keys::kpuanrak.fallback;
float AS_Yonetim::rekorrak = keys::rekorrak.fallback;
float AS_Yonetim::elmasrak = keys::elmasrak.fallback;
float AS_Yonetim::uebsayi = keys::kuebsayi.fallback;
int32_t AS_Yonetim::goversayi = keys::goversayi.fallback;
int32_t AS_Yonetim::shownextblock = keys::shownextblock.fallback;
int32_t AS_Yonetim::bloksayiBas = keys::bloksayibas.fallback;
int32_t AS_Yonetim::bloksayiSon = keys::bloksayison.fallback;
int32_t AS_Yonetim::musicOnOff = keys::musiconoff.fallback;
int32_t AS_Yonetim::soundOnOff = keys::soundonoff.fallback;
bool AS_Yonetim::muzikdurdubool = false;

const engine::FreshStatics<AS_Yonetim> kFresh;  // the values just defined

AS_Yonetim::~AS_Yonetim() {
    if (instance == this) instance = nullptr;
}

void AS_Yonetim::awake() {
    instance = this;
    // The stored progress as a main screen loads it: the first-run reset, "ekran", the progress
    // fields, then the music restore and the switches.
    loadAtMainScreen(rt().prefs(), rt().data(), &rt().log());
    showDiamonds(rt());
    if (engine::Object* o = asRekorText.get())
        if (engine::Text* t = o->label()) t->text = numberDisplay(rekorrak);
    MusicSoundButControl();
}

void AS_Yonetim::update() {
    // Held, not pressed: the step repeats every frame the key is down, and only the panel's No
    // closes the panel again.
    if (!rt().input().keyHeld("escape")) return;
    if (AS_Buttons* buttons = AS_Buttons::instance) {
        if (engine::Object* panel = buttons->panelExit.get()) panel->setActive(true);
        buttons->VAsButonlarPasif();
    }
}
