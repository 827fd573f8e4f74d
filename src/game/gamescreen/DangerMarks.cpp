#include "game/gamescreen/DangerMarks.h"

#include <algorithm>
#include <cmath>

#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"

int DangerMarks::freeCells(int column) {
    float lowest = board::kTopRowY + board::kCell;  // over the top row: nothing in the column
    const float x = board::columnX(column);
    for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
        const engine::Object* b = r.get();
        if (!b || !b->activeInHierarchy() || std::fabs(b->localPosition.x - x) > 1) continue;
        if (b->localPosition.y >= board::kLowestRowY - 1 && b->localPosition.y < lowest)
            lowest = b->localPosition.y;
    }
    const float free = (lowest - board::kLowestRowY) / board::kCell;
    return std::clamp(static_cast<int>(std::floor(free + 0.01f)), 0, board::kRows);
}

void DangerMarks::update() {
    // A block in flight or sliding into a merge is on its way: the marks wait for it to land.
    if (const KoordKontrol* k = KoordKontrol::instance; k && (k->firlatbool || k->animyapbool))
        return;
    for (int c = 0; c < static_cast<int>(marks.size()) && c < board::kColumns; ++c) {
        engine::Object* m = marks[static_cast<size_t>(c)].get();
        if (!m || !m->image()) continue;
        const int free = freeCells(c);
        const bool shown = free == 1 || free == 2;
        m->setActive(shown);
        if (!shown) continue;
        m->image()->color.a = free == 1 ? kOneLeftAlpha : kTwoLeftAlpha;
        m->image()->size.y = free * board::kCell - 4;
        m->localPosition = {board::columnX(c),
                            board::kLowestRowY - board::kCell / 2 + free * board::kCell / 2, 0};
    }
}
