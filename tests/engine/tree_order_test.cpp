// The tree's layout in draw order is kept while the tree stands still and made again when it
// gains, loses or reorders an object or gains a behaviour; what the frame's walks read live
// (shown flags, places) never makes it again.
#include "engine/tree_order.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace {

struct Marker : engine::Behaviour {};

struct Tree {
    std::shared_ptr<engine::Object> root = engine::Object::create("root");
    engine::Object& a = root->createChild("a");
    engine::Object& a1 = a.createChild("a1");
    engine::Object& b = root->createChild("b");
    std::shared_ptr<engine::Object> loose = engine::Object::create("loose");
};

struct TreeChange {
    const char* name;
    bool laidOutAgain;
    std::function<void(Tree&)> make;
};

class TreeOrderTest : public testing::TestWithParam<TreeChange> {};

TEST_P(TreeOrderTest, LaysOutAgainOnlyWhenTheTreeChanged) {
    Tree t;
    engine::TreeOrder order;
    order.refresh(*t.root);
    order.refresh(*t.root);
    ASSERT_EQ(order.layouts(), 1) << "an unchanged tree";
    GetParam().make(t);
    order.refresh(*t.root);
    EXPECT_EQ(order.layouts(), GetParam().laidOutAgain ? 2 : 1);
    // Whatever was kept or made, it is the tree as it stands, in draw order.
    std::vector<const engine::Object*> want, got;
    engine::forEachInTree(*t.root, [&](engine::Object& o) { want.push_back(&o); });
    for (const auto& n : order.nodes()) got.push_back(n.object);
    EXPECT_EQ(got, want);
}

const TreeChange kTreeChanges[] = {
    {"Moved", false, [](Tree& t) { t.a1.localPosition.x = 9; }},
    {"Hidden", false, [](Tree& t) { t.a.setActive(false); }},
    {"ImageAdded", false, [](Tree& t) { t.b.addImage(); }},
    {"LooseObjectGrew", false, [](Tree& t) { t.loose->createChild("x"); }},
    {"ChildAdded", true, [](Tree& t) { t.a1.createChild("deep"); }},
    {"ChildDestroyed", true, [](Tree& t) { t.a1.destroy(); }},
    {"Reparented", true, [](Tree& t) { t.a1.setParent(&t.b); }},
    {"ReorderedToTheEnd", true,
     [](Tree& t) {
         auto keep = t.a.shared_from_this();
         keep->setParent(nullptr);
         keep->setParent(t.root.get());
     }},
    {"LooseObjectJoined", true, [](Tree& t) { t.loose->setParent(&t.a); }},
    {"BehaviourAdded", true, [](Tree& t) { t.b.addBehaviour<Marker>(); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, TreeOrderTest, testing::ValuesIn(kTreeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreeOrder, WalksTheShownObjectsSkippingHiddenSubtreesWhole) {
    Tree t;
    t.a.setActive(false);
    t.a1.createChild("underHidden");
    engine::TreeOrder order;
    order.refresh(*t.root);
    std::vector<std::string> seen;
    order.forEachShown([&](uint32_t, engine::Object& o) { seen.push_back(o.name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "b"}));
    t.root->setActive(false);
    seen.clear();
    order.forEachShown([&](uint32_t, engine::Object& o) { seen.push_back(o.name()); });
    EXPECT_TRUE(seen.empty()) << "a hidden root hides everything";
}

}  // namespace
