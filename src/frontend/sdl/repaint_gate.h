#pragma once
#include <cstdint>

namespace frontend {

// Decides once a frame whether the window paints. A frame is painted when the scene's picture
// changed since the last painted one (the runtime's count of picture changes moved), when the
// look settings changed, or when what was on screen is gone (uncovered, resized, shown again,
// the renderer's textures lost); an unchanged frame is neither painted nor presented, and the
// game steps on all the same.
class RepaintGate {
  public:
    void invalidate() { stale_ = true; }
    // What was on screen is gone: the next paint is a whole one.
    bool stale() const { return stale_; }
    bool due(uint64_t pictureChanges, bool reducedMotion) const {
        return stale_ || pictureChanges != painted_ || reducedMotion != reducedMotion_;
    }
    void painted(uint64_t pictureChanges, bool reducedMotion) {
        painted_ = pictureChanges;
        reducedMotion_ = reducedMotion;
        stale_ = false;
    }

  private:
    uint64_t painted_ = 0;
    bool reducedMotion_ = false;
    bool stale_ = true;
};

}  // namespace frontend
