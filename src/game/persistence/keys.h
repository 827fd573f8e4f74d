#pragma once
#include <cstdint>

#include "engine/prefs.h"

// Every key the game keeps in the key-value store, with the value it stands for when missing.
// Code names a key only through these constants, so no key is spelt twice.
//
// "Fallback" is the value the game uses for a missing key where it reads or seeds one (the main
// screen's load); some are stored at that load (kpuanrak, kuebsayi, goversayi, bloksayibas,
// bloksayison), others never are (rekorrak, elmasrak, musiconoff, soundonoff).
struct IntKey {
    const char* name;
    int32_t fallback;
};
struct FloatKey {
    const char* name;
    float fallback;
};
struct StringKey {
    const char* name;
};

namespace keys {

// Present once the game screen has been opened; while missing, the main screen resets everything.
inline constexpr IntKey ilkoyun{"ilkoyun", 0};
// The screen now showing: one of the screen names below.
inline constexpr StringKey ekran{"ekran"};
// 1: a saved unfinished game exists and the next game screen resumes it.
inline constexpr IntKey kayitlioyun{"kayitlioyun", 0};
inline constexpr FloatKey kpuanrak{"kpuanrak", 0.0f};
inline constexpr FloatKey kuebsayi{"kuebsayi", 32.0f};
inline constexpr IntKey goversayi{"goversayi", 0};
inline constexpr FloatKey rekorrak{"rekorrak", 0.0f};
// The starting diamonds of a new player.
inline constexpr FloatKey elmasrak{"elmasrak", 500.0f};
inline constexpr IntKey bloksayibas{"bloksayibas", 0};
inline constexpr IntKey bloksayison{"bloksayison", 5};
inline constexpr IntKey shownextblock{"shownextblock", 0};
inline constexpr IntKey musiconoff{"musiconoff", 1};
inline constexpr IntKey soundonoff{"soundonoff", 1};
// The fingerprint of the board file the last save wrote, committed with that save's keys: at
// start it tells a board file that belongs with the keys from one a stopped save left behind.
inline constexpr StringKey kayitozeti{"kayitozeti"};
// 1: the saved board is a game that ended and waits on its game-over panel. A process stopped
// there comes back to that same panel, neither counting the game over again nor replaying it.
inline constexpr IntKey goveracik{"goveracik", 0};

// Settings of the desktop game, kept like the switches above (the first run keeps them).
// 1: no particles, glows or flashes.
inline constexpr IntKey reducedmotion{"reducedmotion", 0};
// 1: the window fills the screen.
inline constexpr IntKey fullscreen{"fullscreen", 0};
// The window's last size and place on the desktop, in screen points; written by the window.
inline constexpr IntKey windowx{"windowx", 0};
inline constexpr IntKey windowy{"windowy", 0};
inline constexpr IntKey windoww{"windoww", 450};
inline constexpr IntKey windowh{"windowh", 800};

// Values of "ekran": the scene names of the three screens.
inline constexpr const char* kAnaEkran = "Ana_Ekran";
inline constexpr const char* kOyunEkrani = "Oyun_Ekrani";
inline constexpr const char* kHowtoplay = "howtoplay";

}  // namespace keys

namespace keys {

// A key's value; its fallback when it is missing or cannot be read as its type (the store logs
// which key once).
inline int32_t read(const engine::KeyValueStore& store, const IntKey& key) {
    return store.getInt(key.name, key.fallback);
}
inline float read(const engine::KeyValueStore& store, const FloatKey& key) {
    return store.getFloat(key.name, key.fallback);
}

// A switch: 1 on, 0 off. Any other stored value reads as the switch's fallback (said once in the
// log), so a damaged or hand-edited value never leaves a switch that no tap can turn.
inline int32_t readSwitch(const engine::KeyValueStore& store, const IntKey& key) {
    return store.getIntIn(key.name, 0, 1, key.fallback);
}

// A field of the saved game: every save writes them all, so a missing one only comes from a
// store edited by hand and reads as the store's plain 0; one of the wrong type reads as its
// fallback.
inline int32_t readSaved(const engine::KeyValueStore& store, const IntKey& key) {
    return store.has(key.name) ? read(store, key) : 0;
}
inline float readSaved(const engine::KeyValueStore& store, const FloatKey& key) {
    return store.has(key.name) ? read(store, key) : 0.0f;
}

}  // namespace keys
