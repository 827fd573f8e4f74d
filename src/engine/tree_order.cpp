#include "engine/tree_order.h"

namespace engine {

void TreeOrder::refresh(Object& root) {
    if (current(root)) return;
    nodes_.clear();
    owners_.clear();
    layOut(root);
    root_ = &root;
    version_ = root.treeVersion();
    ++layouts_;
}

// Lays out `o` and its subtree; a subtree without an actor is not gone down (the root's own is
// laid out and left out again). True when it holds one.
bool TreeOrder::layOut(Object& o) {
    const size_t at = nodes_.size();
    const size_t owners = owners_.size();
    const bool actor = !o.behaviours().empty() || o.animator() || o.particles();
    uint32_t owner = 0;
    if (!o.behaviours().empty()) {
        owner = static_cast<uint32_t>(owners_.size());
        owners_.push_back(o.weak_from_this());
    }
    nodes_.push_back({&o, 0, owner, actor});
    bool acts = actor;
    for (const auto& c : o.children())
        if (c->actorsInSubtree()) acts = layOut(*c) || acts;
    if (!acts) {
        nodes_.resize(at);
        owners_.resize(owners);
        return false;
    }
    nodes_[at].end = static_cast<uint32_t>(nodes_.size());
    return true;
}

void TreeOrder::clear() {
    nodes_.clear();
    owners_.clear();
    root_ = nullptr;
    version_ = 0;
}

}  // namespace engine
