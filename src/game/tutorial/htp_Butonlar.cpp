/*
 * Turns the tutorial's buttons into scene loads; a replay relies on htpYonetim::start() to clear
 * the old progress.
 */
#include "game/tutorial/htp_Butonlar.h"

#include "engine/runtime.h"
#include "game/persistence/keys.h"

void htp_Butonlar::VButReplay() {
    rt().loadScene(keys::kHowtoplay);
}

void htp_Butonlar::VButOK() {
    rt().loadScene(keys::kOyunEkrani);
}

void htp_Butonlar::VButSkip() {
    rt().loadScene(keys::kOyunEkrani);
}
