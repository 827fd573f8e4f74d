#pragma once
#include "engine/behaviour.h"
#include "engine/object.h"

// What the game-over panel tells beyond the score: why the game ended (the thrown block that
// stayed in the lowest row, marked where it lies, and its column named on the card), and what a
// revive does and what the next one will cost. It only reads the board; the panel's rules are
// the board's.
class GameOverReason : public engine::Behaviour {
  public:
    engine::ObjectRef mark;        // a frame over the losing block, shown over the dim
    engine::ObjectRef markTile;    // the block's copy inside the frame
    engine::ObjectRef markLabel;   // its number
    engine::ObjectRef reason;      // the line under the title
    engine::ObjectRef reviveNote;  // what a revive clears and what the next one costs

    // The mark and the reason from the panel's first frame; the revive note from the next, once
    // the game over is counted.
    void onShow() override;
    void update() override;

  private:
    void markLosingBlock();
};
