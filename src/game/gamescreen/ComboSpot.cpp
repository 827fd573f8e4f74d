#include "game/gamescreen/ComboSpot.h"

#include <algorithm>

#include "game/board/geometry.h"

namespace {

// The board's inner face: 644 wide, seven rows high.
constexpr float kInnerHalfWidth = 322;
// Where the clip's rise ends and the drop begins: the words rest there.
constexpr float kRestAnimY = -10;

}  // namespace

float ComboSpot::maxX(float halfWidth) {
    return std::max(0.0f, kInnerHalfWidth - halfWidth);
}

float ComboSpot::restY(float mergeY) {
    const float below = mergeY - board::kCell / 2;
    return below < board::kLowestRowY ? mergeY + board::kCell / 2 : below;
}

void ComboSpot::onShow() {
    engine::Object* s = seam.get();
    if (!s) return;
    const engine::Vec3 frame = object().localPosition;
    const float limit = maxX(halfWidth);
    const float x = std::clamp(frame.x, -limit, limit);
    const float y = restY(frame.y + comboDrop);
    restLocalY_ = y - frame.y;
    s->localPosition = {x - frame.x, restLocalY_, 0};
    if (engine::Object* w = words.get(); w && w->text()) w->text()->color.a = 1;
}

void ComboSpot::update() {
    engine::Object* s = seam.get();
    engine::Object* a = anim.get();
    if (!s || !a) return;
    // The clip's drop is what the board waits for; the words do not follow it down.
    const float drop = std::min(0.0f, a->localPosition.y - kRestAnimY);
    s->localPosition.y = restLocalY_ - drop;
    if (engine::Object* w = words.get(); w && w->text() && a->animator()) {
        const float t = a->animator()->isPlaying() ? a->animator()->clipTime() : fadeTo;
        w->text()->color.a = std::clamp((fadeTo - t) / (fadeTo - fadeFrom), 0.0f, 1.0f);
    }
}
