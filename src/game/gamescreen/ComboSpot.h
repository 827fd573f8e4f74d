#pragma once
#include "engine/behaviour.h"
#include "engine/object.h"

// Where the combo words show: on the seam under the merged block (over it when that block is in
// the lowest row), pulled in from an outer column so the words stay inside the board's frame, and
// held there while the words fade, so they never slide over a number. Only the drawing moves:
// the board places the combo frame and watches its animated child as before.
class ComboSpot : public engine::Behaviour {
  public:
    engine::ObjectRef seam;   // between the combo frame and its animated child
    engine::ObjectRef anim;   // the animated child the board watches
    engine::ObjectRef words;  // the label
    float comboDrop = 100;    // how far under the merge the board places the combo frame
    float halfWidth = 0;      // the words' widest half-width, at their largest scale
    float fadeFrom = 0.7f, fadeTo = 0.95f;  // clip time of the fade out

    // The largest |x| of the words' centre inside the board, in board units.
    static float maxX(float halfWidth);
    // The seam the words rest on for a merge at board height `mergeY`.
    static float restY(float mergeY);

    void onShow() override;
    void update() override;

  private:
    float restLocalY_ = 0;  // the seam's offset from the combo frame
};
