/*
 * Shows a message and lets update() hide it at a set time.
 */
#include "game/mainscreen/AS_Notice.h"

#include "engine/runtime.h"

void AS_Notice::show(const std::string& message) {
    if (engine::Object* o = text.get())
        if (engine::Text* t = o->label()) t->text = message;
    object().setActive(true);
    // A second message at 1.5 s moves the end from 2 s to 3.5 s.
    hideAt_ = rt().time().time() + kSeconds;
}

void AS_Notice::update() {
    if (rt().time().time() >= hideAt_) object().setActive(false);
}
