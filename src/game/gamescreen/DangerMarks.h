#pragma once
#include <array>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "game/board/geometry.h"

// Marks the columns close to the bottom where the player looks, on the board: the free cells
// left under a column's lowest block are tinted red when two or one remain, stronger for one.
// It only reads the board.
class DangerMarks : public engine::Behaviour {
  public:
    std::vector<engine::ObjectRef> marks;  // one a column, in the play area

    static constexpr float kTwoLeftAlpha = 0.16f, kOneLeftAlpha = 0.34f;
    // How many cells of a column are free under its lowest block (7 when empty).
    static int freeCells(int column);
    static std::array<int, board::kColumns> freeCellsOfEveryColumn();

    void start() override { update(); }
    void update() override;
};
