#pragma once
#include <cstdint>
#include <vector>

#include "engine/object.h"

namespace engine {

// Everything of a scene that shows on screen, boiled down to one number: the shown objects with
// their place, scale and order, their pictures and labels with every setting a painter reads,
// the looks of their buttons, glows and running bursts. Two scenes with the same digest paint
// the same pixels; names, behaviours, sounds and touch areas do not count. A hidden subtree
// counts only as hidden, except a picture the game blinks (a painter may draw it in both
// phases).
uint64_t pictureDigest(const Object& root);

// Counts how often a scene's picture changed. The window looks once a frame and paints only
// when the count moved, which keeps an unchanged screen from costing a painted frame. Taken
// from what is drawn rather than from every place that writes it, so no change can be missed.
class PictureChanges {
  public:
    // Looks at `root` as it is now: the count moves on when what shows of it (what the digest
    // takes, compared value by value) differs from the last look, or when it is another scene
    // (or the first look).
    uint64_t look(const Object* root);
    uint64_t count() const { return count_; }
    // Moves on when what takes presses (touch areas, buttons, input-blocking pictures: which,
    // where, how large, in what order) changed, or it is another scene: one number for "could
    // a press or the resting pointer land elsewhere than at the last look". A picture that
    // changed elsewhere leaves it. 0 before the first look.
    uint64_t hitCount() const { return hitCount_; }

  private:
    const Object* root_ = nullptr;
    // What the last look saw, value by value, and the room for the next (the vectors hold more
    // than the records' sizes).
    std::vector<uint32_t> last_, next_;
    size_t lastSize_ = 0, nextSize_ = 0;
    std::vector<uint32_t> lastHits_, nextHits_;
    uint64_t count_ = 0, hitCount_ = 0;
    uint64_t tree_ = 0;  // the root's tree version at the last look
    bool looked_ = false;
};

}  // namespace engine
