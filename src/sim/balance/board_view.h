#pragma once

namespace sim {

// The board as a player sees it while it waits for a throw: every cell's ladder step, the block
// to throw and, once the preview is bought, the one after it.
struct BoardView {
    static constexpr int kColumns = 5, kRows = 7;
    static constexpr int kEmpty = -1;

    int cell[kColumns][kRows];  // [column][row], row 0 at the top; kEmpty where no block is
    int landing[kColumns];      // the row a throw into the column lands in; kRows: no room
    int current = kEmpty;
    int next = kEmpty;  // kEmpty unless the preview shows it
    float diamonds = 0;
    int blocks = 0;

    // Reads the board of the game screen now showing.
    static BoardView read();
    bool room(int column) const { return landing[column] < kRows; }
    int at(int column, int row) const {
        if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return kEmpty;
        return cell[column][row];
    }
};

}  // namespace sim
