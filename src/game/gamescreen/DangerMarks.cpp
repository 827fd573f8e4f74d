/*
 * Turns the positions of the blocks in play into a count of free cells per column, then into the
 * tint over that column. The count is rebuilt from the shared block list on every call, so nothing
 * is cached between frames. While a throw or merge runs, update returns early and the marks stay
 * as last drawn.
 */
#include "game/gamescreen/DangerMarks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/board/KoordKontrol.h"
#include "game/board/geometry.h"
#include "game/gamescreen/OyunYonet.h"

std::array<int, board::kColumns> DangerMarks::freeCellsOfEveryColumn() {
    // Over the top row: nothing in the column.
    std::array<float, board::kColumns> lowest;
    lowest.fill(board::kTopRowY + board::kCell);
    // One pass over the blocks for all the columns: each handle is read once.
    for (const engine::ObjectRef& r : OyunYonet::oyundaBloklarList) {
        const engine::Object* b = r.get();
        if (!b || !b->activeInHierarchy()) continue;
        for (int c = 0; c < board::kColumns; ++c) {
            // Positions are floats, so a block within one unit of the column's centre belongs to
            // it.
            if (std::fabs(b->localPosition.x - board::columnX(c)) > 1) continue;
            float& l = lowest[static_cast<size_t>(c)];
            // A block more than one unit below the lowest row is not counted.
            if (b->localPosition.y >= board::kLowestRowY - 1 && b->localPosition.y < l)
                l = b->localPosition.y;
        }
    }
    std::array<int, board::kColumns> out;
    for (size_t c = 0; c < out.size(); ++c) {
        // A lowest block two cells above the bottom row gives 2. The added 0.01 keeps a quotient
        // such as 1.999 from flooring to 1.
        const float free = (lowest[c] - board::kLowestRowY) / board::kCell;
        out[c] = std::clamp(static_cast<int>(std::floor(free + 0.01f)), 0, board::kRows);
    }
    return out;
}

int DangerMarks::freeCells(int column) {
    if (column < 0 || column >= board::kColumns) return board::kRows;
    return freeCellsOfEveryColumn()[static_cast<size_t>(column)];
}

void DangerMarks::update() {
    // A block in flight or sliding into a merge is on its way: the marks wait for it to land.
    if (const KoordKontrol* k = KoordKontrol::instance; k && (k->firlatbool || k->animyapbool))
        return;
    const std::array<int, board::kColumns> freeCells = freeCellsOfEveryColumn();
    for (int c = 0; c < static_cast<int>(marks.size()) && c < board::kColumns; ++c) {
        engine::Object* m = marks[static_cast<size_t>(c)].get();
        if (!m || !m->image()) continue;
        const int free = freeCells[static_cast<size_t>(c)];
        const bool shown = free == 1 || free == 2;
        m->setActive(shown);
        if (!shown) continue;
        m->image()->color.a = free == 1 ? kOneLeftAlpha : kTwoLeftAlpha;
        m->image()->size.y = free * board::kCell - 4;
        // The centre for two free cells is half a cell above the lowest row's centre, so the tint
        // spans both cells.
        m->localPosition = {board::columnX(c),
                            board::kLowestRowY - board::kCell / 2 + free * board::kCell / 2, 0};
    }
}
