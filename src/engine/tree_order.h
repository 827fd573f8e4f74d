#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object.h"

namespace engine {

// The objects of a scene tree that act in a frame (those with behaviours, an animator or
// particles) laid out in draw order (parents before children, older siblings first) with the
// ancestors that lead to them, kept until the tree gains, loses or reorders an object or gains a
// behaviour, an animator or particles. The frame's walks then run down an array of a few objects
// instead of the whole tree. Shown flags are read as the walks go: a hidden object's subtree is
// skipped by its end index.
class TreeOrder {
  public:
    struct Node {
        Object* object;
        uint32_t end;    // the index past its subtree (of the laid-out nodes)
        uint32_t owner;  // its handle among owners_ when it has behaviours
        bool actor;
    };

    // Lays `root` out again unless it is the tree laid out last time, unchanged since.
    void refresh(Object& root);
    // Whether the layout is of `root` as it stands.
    bool current(const Object& root) const {
        return root_ == &root && version_ == root.treeVersion();
    }
    // Forgets the layout: for when the scene it came from is gone (a new root may take the old
    // one's address).
    void clear();
    const std::vector<Node>& nodes() const { return nodes_; }
    // Whether the object of node `i`, one with behaviours, still lives: a frame step may have
    // destroyed it since the layout was made.
    bool alive(uint32_t i) const { return !owners_[nodes_[i].owner].expired(); }
    // How many times the layout was made (for the tests of the layout itself).
    int layouts() const { return layouts_; }

    // Calls `fn` on every acting object that is shown in its hierarchy, in draw order, skipping
    // hidden subtrees whole (the root's own flag counts, too).
    template <class Fn>
    void forEachShownActor(Fn&& fn) const {
        const uint32_t n = static_cast<uint32_t>(nodes_.size());
        for (uint32_t i = 0; i < n;) {
            const Node& node = nodes_[i];
            if (!node.object->activeSelf()) {
                i = node.end;
                continue;
            }
            if (node.actor) fn(i, *node.object);
            ++i;
        }
    }

  private:
    bool layOut(Object& o);

    const Object* root_ = nullptr;
    uint64_t version_ = 0;
    std::vector<Node> nodes_;
    // Handles only to the objects that have behaviours (few).
    std::vector<std::weak_ptr<Object>> owners_;
    int layouts_ = 0;
};

}  // namespace engine
