/*
 * Turns taps on the main screen into scene changes, panel switches and the quit, and passes the
 * music and sound taps to AS_Yonetim with the button and its two pictures. Opening a panel turns
 * the four main buttons off and closing it turns them on again, so the two calls must stay paired.
 * start() publishes the object in instance, through which AS_Yonetim's escape step opens the exit
 * panel.
 */
#include "game/mainscreen/AS_Buttons.h"

#include "engine/fresh_statics.h"
#include "engine/runtime.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"

AS_Buttons* AS_Buttons::instance = nullptr;

const engine::FreshStatics<AS_Buttons> kFresh;  // the values just defined

AS_Buttons::~AS_Buttons() {
    // If another object has run start() since, the pointer is that object's and stays.
    if (instance == this) instance = nullptr;
}

void AS_Buttons::start() {
    instance = this;
}

namespace {

void show(const AS_Buttons::Ref& object, bool shown) {
    if (engine::Object* o = object.get()) o->setActive(shown);
}

void setInteractable(const AS_Buttons::Ref& button, bool on) {
    if (engine::Object* o = button.get(); o && o->button()) o->button()->interactable = on;
}

}  // namespace

void AS_Buttons::VPlayB() {
    // The game screen stores "ilkoyun" the first time it opens, so the very first game goes
    // through the tutorial.
    rt().loadScene(rt().prefs().has(keys::ilkoyun.name) ? keys::kOyunEkrani : keys::kHowtoplay);
}

void AS_Buttons::VButHowtoPlay() {
    rt().loadScene(keys::kHowtoplay);
}

void AS_Buttons::VButPanelSettings() {
    VAsButonlarPasif();
    show(panelSettings, true);
}

void AS_Buttons::VButPanelSettingsClose() {
    VAsButonlarAktif();
    show(panelSettings, false);
}

void AS_Buttons::VButExit() {
    VAsButonlarPasif();
    show(panelExit, true);
}

void AS_Buttons::VButExitYES() {
    rt().quit();
}

void AS_Buttons::VButExitNO() {
    // While escape is still held, AS_Yonetim::update() shows the panel and turns these buttons off
    // again.
    VAsButonlarAktif();
    show(panelExit, false);
}

void AS_Buttons::VButMusicOnOff() {
    AS_Yonetim::toggleSwitch(rt().prefs(), AS_Yonetim::Switch::Music, musicOnOffB, sp_musicon,
                             sp_musicoff);
}

void AS_Buttons::VButSoundOnOff() {
    AS_Yonetim::toggleSwitch(rt().prefs(), AS_Yonetim::Switch::Sound, soundOnOffB, sp_soundon,
                             sp_soundoff);
}

void AS_Buttons::VAsButonlarPasif() {
    for (const Ref* b : {&playB, &free100AdB, &settingsB, &exitB}) setInteractable(*b, false);
}

void AS_Buttons::VAsButonlarAktif() {
    for (const Ref* b : {&playB, &free100AdB, &settingsB, &exitB}) setInteractable(*b, true);
}
