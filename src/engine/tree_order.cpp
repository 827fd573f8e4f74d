#include "engine/tree_order.h"

namespace engine {

namespace {

void layOut(std::vector<TreeOrder::Node>& nodes, Object& o) {
    const size_t at = nodes.size();
    nodes.push_back({&o, o.weak_from_this(), 0});
    for (const auto& c : o.children()) layOut(nodes, *c);
    nodes[at].end = static_cast<uint32_t>(nodes.size());
}

}  // namespace

void TreeOrder::refresh(Object& root) {
    if (root_ == &root && version_ == root.treeVersion() && !nodes_.empty()) return;
    nodes_.clear();
    layOut(nodes_, root);
    root_ = &root;
    version_ = root.treeVersion();
    ++layouts_;
}

void TreeOrder::clear() {
    nodes_.clear();
    root_ = nullptr;
    version_ = 0;
}

}  // namespace engine
