/*
 * Shows a text until an end time on the game clock; update compares the two, fades the object's
 * tree and finally deactivates it.
 */
#include "game/gamescreen/KisaMesaj.h"

#include <algorithm>

#include "engine/runtime.h"

void KisaMesaj::goster(const std::string& text) {
    if (engine::Text* t = object().label()) t->text = text;
    bitis = rt().time().time() + kSure;
    setAlpha(1);
    object().setActive(true);
}

void KisaMesaj::update() {
    const float left = bitis - rt().time().time();
    if (left <= 0) {
        object().setActive(false);
        return;
    }
    // The quotient stays above 1 until the last 0.35 seconds; with 0.07 left, alpha is 0.2.
    setAlpha(std::min(1.0f, left / kSolma));
}

void KisaMesaj::setAlpha(float a) {
    // The pill and every label on it fade together.
    engine::forEachInTree(object(), [a](engine::Object& o) {
        if (o.image()) o.image()->color.a = a;
        if (o.text()) o.text()->color.a = a;
    });
}
