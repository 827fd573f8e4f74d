#include "game/gamescreen/PraiseSpot.h"

#include "game/board/geometry.h"

void PraiseSpot::onShow() {
    engine::Object* c = combo.get();
    if (!c) return;
    const float merge = c->localPosition.y + comboDrop;  // board coordinates
    // The seams one and a half rows from the middle: between the second and third rows from the
    // top, or from the bottom.
    const float seam = board::kCell * 1.5f;
    const float y = boardY + (merge >= 0 ? -seam : seam);
    object().localPosition.y = y;
    if (engine::Object* b = burst.get()) b->localPosition.y = y;
}
