#pragma once
#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/object.h"

// How every switch of both screens shows its state, the same way: its symbol lit or dimmed, its
// plate tinted, and "ON" or "OFF" under its name. It reads the setting itself, so the keys, F11
// and the command line show as a click does; the pictures the switches' code swaps stay its own.
class SwitchLook : public engine::Behaviour {
  public:
    enum class Setting { Music, Sound, ReducedMotion, Fullscreen };
    Setting setting = Setting::Music;
    engine::ObjectRef symbol;  // the image showing the switch's picture
    engine::ObjectRef plate;   // what the symbol sits on
    engine::ObjectRef state;   // the "ON" / "OFF" label

    static constexpr engine::Color kOnSymbol{1.0f, 0.80f, 0.24f, 1};
    static constexpr engine::Color kOffSymbol{0.50f, 0.52f, 0.60f, 1};
    static constexpr engine::Color kOnPlate{0.16f, 0.30f, 0.22f, 1};
    static constexpr engine::Color kOffPlate{0.15f, 0.15f, 0.21f, 1};
    static constexpr engine::Color kOnWord{0.36f, 0.86f, 0.50f, 1};
    static constexpr engine::Color kOffWord{0.62f, 0.64f, 0.72f, 1};

    bool on();
    void onShow() override { show(); }
    void update() override { show(); }

  private:
    void show();
};
