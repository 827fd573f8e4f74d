#pragma once
#include "engine/behaviour.h"
#include "engine/object.h"

// Where the praise word shows: on the seam between two rows in the half of the board away from
// the merge that earned it, so it covers neither that block's number nor any other. Its burst
// goes with it. Only where it is drawn changes; when and what it shows is the board's.
class PraiseSpot : public engine::Behaviour {
  public:
    engine::ObjectRef combo;  // the combo frame, placed by the board just under the merge
    engine::ObjectRef burst;  // the praise's particle burst
    float boardY = 0;         // the play area's y on the canvas
    float comboDrop = 100;    // how far under the merge the board places the combo frame

    void onShow() override;
};
