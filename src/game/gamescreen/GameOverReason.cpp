/*
 * Finds the thrown block if it lies in the lowest row, copies its place, colour and number onto
 * the mark, and names its column. Showing the panel does this once with an empty revive note; each
 * update repeats it and fills in the next price. With no such block the mark is hidden and the
 * reason blank.
 */
#include "game/gamescreen/GameOverReason.h"

#include <limits>
#include <string>

#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"

namespace {

void setText(engine::ObjectRef& o, const std::string& text) {
    if (engine::Object* p = o.get(); p && p->text()) p->text()->text = text;
}

// The thrown block when it still lies in the lowest row, on the board.
engine::Object* losingBlock() {
    KoordKontrol* k = KoordKontrol::instance;
    engine::Object* b = k ? k->yeniBlok.get() : nullptr;
    // The height must equal the row's exactly: a block still moving towards it does not count.
    if (!b || !b->activeInHierarchy() || b->localPosition.y != board::kLowestRowY) return nullptr;
    for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList)
        if (r.get() == b) return b;
    return nullptr;
}

}  // namespace

void GameOverReason::onShow() {
    markLosingBlock();
    setText(reviveNote, "");
}

void GameOverReason::update() {
    markLosingBlock();
    const int32_t n = AS_Yonetim::goversayi;
    // The count stops at the largest int32, since adding one there would overflow.
    const int32_t next = n < std::numeric_limits<int32_t>::max() ? n + 1 : n;
    setText(reviveNote, "Each revive costs more: the next one " +
                            KoordKontrol::plainText(KoordKontrol::revivePrice(next)));
}

void GameOverReason::markLosingBlock() {
    engine::Object* b = losingBlock();
    if (engine::Object* m = mark.get()) {
        m->setActive(b != nullptr);
        if (b) {
            m->setWorldPosition(b->worldPosition());
            if (engine::Object* t = markTile.get(); t && t->image() && b->image())
                t->image()->color = b->image()->color;
            if (engine::Object* l = markLabel.get(); l && l->text() && b->label())
                l->text()->text = b->label()->text;
        }
    }
    if (b) {
        // Columns are named from 1: a block two cells right of the leftmost column is in column 3.
        const int column =
            static_cast<int>((b->localPosition.x - board::kLeftColumnX) / board::kCell) + 1;
        setText(reason, "Column " + std::to_string(column) + " reached the bottom row");
    } else {
        setText(reason, "");
    }
}
