// The game screen's handlers shared by the panels: the music and sound switches, smash mode's
// cancel, the lock and unlock of the game-screen buttons and the return to play.
#include "game/gamescreen/OE_Butonlar.h"

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"
#include "game/values/ladder.h"

namespace {

// A switch button shows its state by the picture of its icon ("<button>Icon", as the scene kit
// names it); nothing else about the button changes.
void setPicture(const engine::ObjectRef& button, const std::string& picture) {
    engine::Object* b = button.get();
    if (!b) return;
    engine::Object* icon = b->child(b->name() + "Icon");
    if (icon && icon->image()) icon->image()->icon = picture;
}

// The toggle of either switch: 0 turns on, 1 turns off, any other stored value is left alone.
void toggle(engine::Runtime& rt, int32_t& value, const char* key, const engine::ObjectRef& button,
            const std::string& on, const std::string& off) {
    if (value == 0) {
        setPicture(button, on);
        value = 1;
        rt.prefs().setInt(key, 1);
    } else if (value == 1) {
        setPicture(button, off);
        value = 0;
        rt.prefs().setInt(key, 0);
    }
}

}  // namespace

void OE_Butonlar::start() {
    MusicSoundButControl();
}

void OE_Butonlar::MusicSoundButControl() {
    // The game screen loads nothing: the statics are as the main screen (or the process start)
    // left them. A value other than 0 or 1 keeps the picture the scene gave.
    if (AS_Yonetim::musicOnOff == 0) setPicture(musicOnOffB, sp_musicoff);
    if (AS_Yonetim::musicOnOff == 1) setPicture(musicOnOffB, sp_musicon);
    if (AS_Yonetim::soundOnOff == 0) setPicture(soundOnOffB, sp_soundoff);
    if (AS_Yonetim::soundOnOff == 1) setPicture(soundOnOffB, sp_soundon);
}

void OE_Butonlar::VButOEMusicOnOff() {
    // A toggle never reads or changes the music hold's mark.
    toggle(rt(), AS_Yonetim::musicOnOff, keys::musiconoff.name, musicOnOffB, sp_musicon,
           sp_musicoff);
}

void OE_Butonlar::VButOESoundOnOff() {
    toggle(rt(), AS_Yonetim::soundOnOff, keys::soundonoff.name, soundOnOffB, sp_soundon,
           sp_soundoff);
}

void OE_Butonlar::VButCancelSmash() {
    KoordKontrol* kk = KoordKontrol::instance;
    OyunYonet* oy = OyunYonet::instance;
    if (!kk || !oy) return;
    kk->setBoardTouch(true);
    OyunYonet::show(oy->altKisim, true);
    OyunYonet::show(oy->ustKisim, true);
    OyunYonet::show(oy->smasHText, false);
    OyunYonet::show(KoordKontrol::blokumuz, true);
    kk->VOnizlemeKurali();
    kk->VButonlarAktif();
    kk->VCollidersKapat();
    // Smash mode is over: a block press must not smash until the button is pressed again.
    KoordKontrol::patlatilabilirbool = false;
}

engine::Color OE_Butonlar::VOESayiColorCevir(float value) {
    return ladder::numberColor(value);
}

void OE_Butonlar::VOENewBlockColors(const Ref& image, float value) {
    if (engine::Object* o = image.get(); o && o->image())
        o->image()->color = ladder::paintColor(VOESayiColorCevir(value));
}

void OE_Butonlar::VOeButonlarPasif() {
    OyunYonet::setButtonsInteractable(false);
}

void OE_Butonlar::VOeButonlarAktif() {
    OyunYonet::setButtonsInteractable(true);
}

void OE_Butonlar::VOyunaDon() {
    KoordKontrol* kk = KoordKontrol::instance;
    if (!kk) {
        VOeButonlarAktif();
        return;
    }
    if (kk->boardOwned()) return;
    VOeButonlarAktif();
    // Mid-turn the board is not the player's yet: the turn's end hands it back.
    if (!kk->turnRunning()) kk->setBoardTouch(true);
}
