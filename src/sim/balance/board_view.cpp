/*
 * Takes a snapshot of the running game's board out of its process-wide statics into a plain
 * BoardView. Each listed block's position is rounded to the nearest cell and its tag turned into a
 * ladder step. The result holds no pointer into the game, so it can be kept, but it goes stale
 * once frames run.
 */
#include "sim/balance/board_view.h"

#include <cmath>

#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "game/values/ladder.h"

namespace sim {

BoardView BoardView::read() {
    BoardView v;
    for (auto& column : v.cell)
        for (int& c : column) c = kEmpty;
    for (int& l : v.landing) l = 0;
    for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
        engine::Object* b = r.get();
        if (!b) continue;
        // A block at rest sits exactly on a cell.
        const float cx = (b->localPosition.x - board::kLeftColumnX) / board::kCell;
        const float cy = (board::kTopRowY - b->localPosition.y) / board::kCell;
        const int c = static_cast<int>(std::lround(cx)), row = static_cast<int>(std::lround(cy));
        if (c < 0 || c >= kColumns || row < 0 || row >= kRows) continue;
        v.cell[c][row] = ladder::stepOfTag(b->tag);
        ++v.blocks;
        // The largest row wins whatever the list's order: blocks in rows 0 and 2 give 3.
        if (row + 1 > v.landing[c]) v.landing[c] = row + 1;
    }
    if (KoordKontrol* k = KoordKontrol::instance) v.current = k->y_blokSayiindis;
    if (AS_Yonetim::shownextblock == 1)
        if (engine::Object* n = KoordKontrol::sonrakiblokumuz.get(); n && n->activeInHierarchy())
            v.next = ladder::stepOfTag(n->tag);
    v.diamonds = AS_Yonetim::elmasrak;
    return v;
}

}  // namespace sim
