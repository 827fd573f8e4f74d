#pragma once
#include <string>

#include "engine/components.h"
#include "engine/object.h"
#include "game/values/ladder.h"

// The children every block object carries (the scene builds them, the board reads them). Kept in
// one place so the scene and the code never spell a name twice.
namespace block_parts {

inline constexpr const char* kLabel = "blokText";
inline constexpr const char* kCrown = "crown_I";
inline constexpr const char* kLight = "blokIsik";
inline constexpr const char* kParticles = "blokParcacik";

inline engine::Object* crown(engine::Object& block) {
    return block.child(kCrown);
}

inline engine::Light2D* light(engine::Object& block) {
    engine::Object* o = block.child(kLight);
    return o ? o->light() : nullptr;
}

inline engine::Particles* particles(engine::Object& block) {
    engine::Object* o = block.child(kParticles);
    return o ? o->particles() : nullptr;
}

inline void setCrown(engine::Object& block, bool shown) {
    if (engine::Object* c = crown(block)) c->setActive(shown);
}

inline void setLight(engine::Object& block, bool on) {
    if (engine::Light2D* l = light(block)) {
        l->enabled = on;
        // The glow takes the tile's colour, so a merge lights up in its own hue.
        if (on && block.image()) {
            const engine::Color& c = block.image()->color;
            l->color = {c.r, c.g, c.b, l->color.a};
        }
    }
}

// Gives the block's burst the tile's colour (a running burst changes with it).
inline void tintBurst(engine::Object& block) {
    engine::Particles* p = particles(block);
    if (p && block.image()) {
        const engine::Color& c = block.image()->color;
        p->color = {c.r, c.g, c.b, 1};
    }
}

// Plays the block's burst in the tile's colour.
inline void burst(engine::Object& block) {
    tintBurst(block);
    if (engine::Particles* p = particles(block)) p->play();
}

inline void setLabel(engine::Object& block, const std::string& text) {
    if (engine::Text* t = block.label()) t->text = text;
}

// Makes the block show a ladder step: its colour (alpha 1), tag and label.
inline void dress(engine::Object& block, int step, engine::Log* log = nullptr) {
    if (block.image()) block.image()->color = ladder::paintColor(ladder::colorAt(step, log));
    block.tag = ladder::tagAt(step, log);
    setLabel(block, ladder::textAt(step, log));
}

}  // namespace block_parts
