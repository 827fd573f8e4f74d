// The layout of a tree's acting objects is kept while the tree stands still and made again when
// it gains, loses or reorders an object or gains a behaviour, an animator or particles; what the
// frame's walks read live (shown flags, places) never makes it again, and the walk visits the
// shown actors in draw order as a walk of the whole tree would.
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
    engine::Object& quiet = a.createChild("quiet");
    engine::Object& b = root->createChild("b");
    std::shared_ptr<engine::Object> loose = engine::Object::create("loose");
    Tree() {
        a1.addBehaviour<Marker>();
        b.addAnimator();
        quiet.createChild("burst").addParticles();
        loose->addBehaviour<Marker>();
    }
};

// The shown actors in draw order, as a walk of the whole tree finds them.
std::vector<std::string> shownActors(engine::Object& root) {
    std::vector<std::string> out;
    engine::forEachInTree(root, [&](engine::Object& o) {
        if ((!o.behaviours().empty() || o.animator() || o.particles()) && o.activeInHierarchy())
            out.push_back(o.name());
    });
    return out;
}

std::vector<std::string> walked(const engine::TreeOrder& order) {
    std::vector<std::string> out;
    order.forEachShownActor([&](uint32_t, engine::Object& o) { out.push_back(o.name()); });
    return out;
}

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
    // Whatever was kept or made, the walk sees the tree as it stands.
    EXPECT_EQ(walked(order), shownActors(*t.root));
    // And each object's count of actors below it is a recount's.
    engine::forEachInTree(*t.root, [](engine::Object& o) {
        uint32_t n = 0;
        engine::forEachInTree(o, [&](engine::Object& d) {
            n += !d.behaviours().empty() || d.animator() || d.particles();
        });
        EXPECT_EQ(o.actorsInSubtree(), n) << o.name();
    });
}

const TreeChange kTreeChanges[] = {
    {"Moved", false, [](Tree& t) { t.a1.localPosition.x = 9; }},
    {"Hidden", false, [](Tree& t) { t.a.setActive(false); }},
    {"RootHidden", false, [](Tree& t) { t.root->setActive(false); }},
    {"ImageAdded", false, [](Tree& t) { t.b.addImage(); }},
    {"LooseObjectGrew", false, [](Tree& t) { t.loose->createChild("x").addAnimator(); }},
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
    {"BehaviourAdded", true, [](Tree& t) { t.quiet.addBehaviour<Marker>(); }},
    {"AnimatorAdded", true, [](Tree& t) { t.quiet.addAnimator(); }},
    {"ParticlesAdded", true, [](Tree& t) { t.root->addParticles(); }},
    // The walks pass over subtrees without actors: each of these moves actors into, out of or
    // between such subtrees.
    {"ActorMovedUnderAQuietObject", true, [](Tree& t) { t.b.setParent(&t.quiet); }},
    {"LastActorOfASubtreeLeft", true,
     [](Tree& t) {
         t.a1.setParent(t.loose.get());
         t.loose->setParent(&t.b);
     }},
    {"GrownLooseObjectJoined", true,
     [](Tree& t) {
         t.loose->createChild("x").createChild("y").addParticles();
         t.loose->setParent(&t.quiet);
     }},
    {"CloneJoined", true,
     [](Tree& t) {
         // A clone keeps the animators and particles but not the behaviours.
         std::shared_ptr<engine::Object> copy = t.a.clone("copy");
         copy->setParent(&t.b);
     }},
    {"QuietCloneGainedAnActor", true,
     [](Tree& t) {
         std::shared_ptr<engine::Object> copy = t.a1.clone("copy");
         copy->setParent(&t.b);
         copy->createChild("late").addBehaviour<Marker>();
     }},
    {"ActorDestroyedWithItsParent", true, [](Tree& t) { t.a.destroy(); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, TreeOrderTest, testing::ValuesIn(kTreeChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreeOrder, VisitsTheShownActorsInDrawOrderSkippingHiddenSubtrees) {
    Tree t;
    engine::TreeOrder order;
    order.refresh(*t.root);
    EXPECT_EQ(walked(order), (std::vector<std::string>{"a1", "burst", "b"}));
    t.quiet.setActive(false);
    EXPECT_EQ(walked(order), (std::vector<std::string>{"a1", "b"}));
    t.a.setActive(false);
    EXPECT_EQ(walked(order), (std::vector<std::string>{"b"}));
    t.quiet.setActive(true);
    t.a.setActive(true);
    EXPECT_EQ(walked(order), (std::vector<std::string>{"a1", "burst", "b"}));
}

}  // namespace
