#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object.h"

namespace engine {

// A scene tree laid out in draw order (parents before children, older siblings first), kept
// until the tree gains, loses or reorders an object or gains a behaviour, so that the walks a
// frame makes run down an array instead of rebuilding their order every frame. Shown flags are
// read as the walks go: a hidden object's subtree is skipped by its end index.
class TreeOrder {
  public:
    struct Node {
        Object* object;
        std::weak_ptr<Object> alive;  // reads as expired once a frame step destroyed it
        uint32_t end;                 // the index past its subtree
    };

    // Lays `root` out again unless it is the tree laid out last time, unchanged since.
    void refresh(Object& root);
    // Forgets the layout: for when the scene it came from is gone (a new root may take the old
    // one's address).
    void clear();
    const std::vector<Node>& nodes() const { return nodes_; }
    // How many times the layout was made (for the tests of the layout itself).
    int layouts() const { return layouts_; }

    // Calls `fn` on every object of the laid-out tree that is shown in its hierarchy, in order,
    // skipping hidden subtrees whole (the root's own flag counts, too).
    template <class Fn>
    void forEachShown(Fn&& fn) const {
        const uint32_t n = static_cast<uint32_t>(nodes_.size());
        for (uint32_t i = 0; i < n;) {
            const Node& node = nodes_[i];
            if (!node.object->activeSelf()) {
                i = node.end;
                continue;
            }
            fn(i, *node.object);
            ++i;
        }
    }

  private:
    const Object* root_ = nullptr;
    uint64_t version_ = 0;
    std::vector<Node> nodes_;
    int layouts_ = 0;
};

}  // namespace engine
