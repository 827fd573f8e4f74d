/*
 * Keeps two switches in step between the presentation, which holds the live value, and the
 * preferences, which hold 1 or 0. Loading fills the presentation from the store; a toggle flips
 * the live value first, then writes it back.
 */
#include "game/desktop/display_settings.h"

#include "engine/runtime.h"
#include "game/persistence/keys.h"

namespace display_settings {

namespace {

bool stored(engine::KeyValueStore& store, const IntKey& key) {
    // A missing key takes its fallback; a stored value other than 1 reads as off.
    return store.has(key.name) ? store.getInt(key.name) == 1 : key.fallback == 1;
}

void store(engine::KeyValueStore& s, const IntKey& key, bool on) {
    s.setInt(key.name, on ? 1 : 0);
}

}  // namespace

void load(engine::Runtime& rt) {
    engine::Presentation& p = rt.presentation();
    p.reducedMotion = stored(rt.prefs(), keys::reducedmotion) || rt.options().reducedMotion;
    p.fullscreen = stored(rt.prefs(), keys::fullscreen);
}

void toggleReducedMotion(engine::Runtime& rt) {
    engine::Presentation& p = rt.presentation();
    p.reducedMotion = !p.reducedMotion;
    store(rt.prefs(), keys::reducedmotion, p.reducedMotion);
}

void toggleFullscreen(engine::Runtime& rt) {
    engine::Presentation& p = rt.presentation();
    p.fullscreen = !p.fullscreen;
    store(rt.prefs(), keys::fullscreen, p.fullscreen);
}

void keepStored(engine::Runtime& rt) {
    const bool on = rt.presentation().fullscreen;
    // Writes only on a difference, so an unchanged mode costs no store write.
    if (stored(rt.prefs(), keys::fullscreen) != on) store(rt.prefs(), keys::fullscreen, on);
}

}  // namespace display_settings
