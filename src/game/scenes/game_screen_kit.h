#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/object.h"
#include "game/gamescreen/OE_Butonlar.h"
#include "game/scenes/scene_kit.h"

// Pieces of the game screen's scene data that only this screen uses.
namespace game {

// A button's click that runs `fn` on the screen's handlers while their object lives.
template <class Fn>
std::function<void()> onHandlers(OE_Butonlar& handlers, Fn fn) {
    return [ref = handlers.object().ref(), fn = std::move(fn)] {
        if (ref)
            if (auto* h = ref->behaviour<OE_Butonlar>()) fn(*h);
    };
}

// The same for a handler that takes nothing.
inline std::function<void()> onHandlers(OE_Butonlar& handlers, void (OE_Butonlar::*method)()) {
    return onHandlers(handlers, [method](OE_Butonlar& h) { (h.*method)(); });
}

// A block tile "<name>I" with its label "<name>Text" (white, fitted), painted and filled by code
// as a ladder step; the references are set to the two.
engine::Object& blockTile(engine::Object& parent, const std::string& name, engine::Vec3 at,
                          float size, float font, engine::ObjectRef& image,
                          engine::ObjectRef& text);

// A small red badge with a cross at a tile's top-right corner: this value leaves play.
void leavingBadge(engine::Object& tile, float tileSize);

// The wide button a panel closes or goes on with.
engine::Object& wideButton(engine::Object& card, const std::string& name, float y,
                           scene_kit::Color colour, const char* iconName,
                           const std::string& caption, std::function<void()> onClick);

}  // namespace game
