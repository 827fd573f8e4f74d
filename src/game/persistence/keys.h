#pragma once
#include <cstdint>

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
