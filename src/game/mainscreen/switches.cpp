// The music and sound switches: their pictures and the toggle both screens' buttons share.
#include "engine/runtime.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/persistence/keys.h"

void AS_Yonetim::showSwitch(const Ref& button, int32_t value, const engine::Image& on,
                            const engine::Image& off) {
    engine::Object* o = button.get();
    engine::Image* image = o ? o->image() : nullptr;
    if (!image || (value != 0 && value != 1)) return;
    // Only the picture changes: the button keeps its size and its place in the input order.
    const engine::Image& picture = value == 1 ? on : off;
    image->color = picture.color;
    image->shape = picture.shape;
    image->icon = picture.icon;
}

void AS_Yonetim::toggleSwitch(engine::KeyValueStore& store, Switch which, const Ref& button,
                              const engine::Image& on, const engine::Image& off) {
    int32_t& value = which == Switch::Music ? musicOnOff : soundOnOff;
    const char* key = which == Switch::Music ? keys::musiconoff.name : keys::soundonoff.name;
    if (value != 0 && value != 1) return;
    value = value == 0 ? 1 : 0;
    showSwitch(button, value, on, off);
    store.setInt(key, value);
}

void AS_Yonetim::MusicSoundButControl() {
    readSwitches(rt().prefs());
    showSwitch(musicOnOffB, musicOnOff, sp_musicon, sp_musicoff);
    showSwitch(soundOnOffB, soundOnOff, sp_soundon, sp_soundoff);
}
