/*
 * Tells whether the player can do anything on the current screen, returning an empty string if so
 * and otherwise a sentence saying why not. Three checks run in turn, and the first success ends
 * the search: the board, the focusable controls, then any enabled touch area. The board and touch
 * areas are hit-tested at their own position, so something lying over that point counts as
 * covering them.
 */
#include "game/summary/way_forward.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"

namespace game {

namespace {

// Controls that can be pressed without counting as a way forward; names are matched whole.
constexpr std::string_view kNoProgress[] = {"musicOnOffB", "soundOnOffB", "pauseHelpB"};

bool movesOn(const engine::Object& o) {
    return std::find(std::begin(kNoProgress), std::end(kNoProgress), o.name()) ==
           std::end(kNoProgress);
}

// An object counts as inside itself; a null `o` gives false.
bool inside(const engine::Object* o, const engine::Object* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

std::string wayForward(engine::Runtime& rt) {
    engine::Object* root = rt.root();
    if (!root) return "no scene";
    engine::Input& in = rt.input();
    // The board: its touch on, and nothing over its middle.
    if (KoordKontrol* k = KoordKontrol::instance; k && k->boardTouch()) {
        engine::Object* area = &k->object();
        if (in.hitTest(*root, in.toScreen(area->worldPosition())) == area) return "";
    }
    for (engine::Object* o : in.focusable(*root))
        if (movesOn(*o)) return "";
    // Panels and blocks that take a press themselves (tap to continue, smash mode).
    bool found = false;
    engine::forEachInTree(*root, [&](engine::Object& o) {
        // The callback cannot stop the walk, so after a hit the remaining objects are passed over,
        // which also keeps `found` from being overwritten.
        if (found) return;
        engine::TouchArea* t = o.touchArea();
        if (!t || !t->enabled || !o.activeInHierarchy()) return;
        engine::Object* hit = in.hitTest(*root, in.toScreen(o.worldPosition()));
        // The hit may land on a child drawn over the area, such as its label, so descendants count
        // too.
        found = hit && inside(hit, &o);
    });
    if (found) return "";
    std::string why = "no way forward on " + rt.sceneName() + ": no control can be pressed";
    if (KoordKontrol* k = KoordKontrol::instance)
        why += k->boardTouch() ? "; the board's touch is on but covered" : "; the board is off";
    return why;
}

}  // namespace game
