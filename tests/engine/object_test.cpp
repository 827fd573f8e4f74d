// Copying and destroying scene objects: a copy is deep and independent of its original, and a
// destroyed subtree empties every handle to it.
#include "engine/object.h"

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/behaviour.h"

namespace {

using engine::Object;

// Carries no code of its own: only its presence counts, since it gives the tile a behaviour that a
// clone has to leave behind.
struct Marker : engine::Behaviour {};

// A block as the game builds one: a tile with a label child, a hidden grandchild and a few
// components on the way.
std::shared_ptr<Object> block(engine::Audio& audio) {
    // The caller has to hold the returned root for the whole test, because everything below it is
    // reached through plain references.
    auto root = Object::create("root");
    Object& b = root->createChild("blok");
    b.tag = "obl_8";
    b.localPosition = {-248, 372, 0};
    // The three axes differ, so a copy that mixed them up or took one for all would not compare
    // equal.
    b.localScale = {0.5f, 2, 1};
    b.addImage().color = {0, 0.7f, 1, 1};
    b.addTouchArea().enabled = false;
    b.addAnimator().playOnShow = "pop";
    b.addAudioSource(audio).clip = "tik";
    b.addBehaviour<Marker>();
    Object& label = b.createChild("blokText");
    label.addText().text = "8";
    Object& deep = label.createChild("shadow");
    // Switched off two levels below the tile, so a copy proves it carries the active flag down the
    // whole subtree and not just for its top object.
    deep.setActive(false);
    return root;
}

TEST(ObjectClone, CopiesTheSubtreeWithItsComponentsButNotItsBehaviours) {
    engine::Audio audio;
    auto root = block(audio);
    Object& original = *root->child("blok");

    auto copy = original.clone("kopya");
    EXPECT_EQ(copy->name(), "kopya");
    // A clone starts detached even though its original hangs under root; the caller attaches it
    // with setParent when it should join a scene.
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->tag, "obl_8");
    EXPECT_EQ(copy->localPosition, (engine::Vec3{-248, 372, 0}));
    EXPECT_EQ(copy->localScale, (engine::Vec3{0.5f, 2, 1}));
    // Asserted, not expected, because the next lines dereference all four pointers.
    ASSERT_TRUE(copy->image() && copy->touchArea() && copy->animator() && copy->audioSource());
    EXPECT_EQ(copy->image()->color.g, 0.7f);
    EXPECT_FALSE(copy->touchArea()->enabled);
    EXPECT_EQ(copy->animator()->playOnShow, "pop");
    EXPECT_EQ(copy->audioSource()->clip, "tik");
    // Unlike the clip, the voice must differ: each audio source needs its own.
    EXPECT_NE(copy->audioSource()->voice(), original.audioSource()->voice());
    // The original does hold a Marker, so an empty list means clone skipped it. Code that copies a
    // block has to add the behaviours it wants itself.
    EXPECT_TRUE(copy->behaviours().empty());
    EXPECT_EQ(copy->light(), nullptr);

    ASSERT_EQ(copy->children().size(), 1u);
    Object& label = *copy->children().front();
    EXPECT_EQ(label.name(), "blokText");  // only the top object takes the new name
    // The child's parent link has to lead to the copy; one copied as it stood would still point
    // into the original tree.
    EXPECT_EQ(label.parent(), copy.get());
    ASSERT_TRUE(label.text());
    EXPECT_EQ(label.text()->text, "8");
    ASSERT_NE(label.child("shadow"), nullptr);
    EXPECT_FALSE(label.child("shadow")->activeSelf());
}

TEST(ObjectClone, ACopyChangesApartFromItsOriginal) {
    engine::Audio audio;
    auto root = block(audio);
    Object& original = *root->child("blok");
    auto copy = original.clone();
    EXPECT_EQ(copy->name(), "blok");

    // From here root has two children named "blok", so the test goes on with the references it
    // already has and does not look the name up again. The new child joins at the end of the list.
    copy->setParent(root.get());
    // The tile has no text component of its own; label() finds the one on its child "blokText".
    copy->label()->text = "16";
    copy->image()->color = {0.1f, 0.4f, 0.9f, 1};
    copy->localPosition.y = 248;
    EXPECT_EQ(original.label()->text, "8");
    EXPECT_EQ(original.image()->color.g, 0.7f);
    EXPECT_EQ(original.localPosition.y, 372);
    EXPECT_EQ(root->children().size(), 2u);
    EXPECT_EQ(root->children().back().get(), copy.get());
}

TEST(ObjectDestroy, EmptiesEveryHandleToTheSubtreeAndLeavesTheRest) {
    engine::Audio audio;
    auto root = block(audio);
    Object& original = *root->child("blok");
    // One handle for the destroyed object itself, one for an object below it and one for a
    // neighbour that must stay filled.
    engine::ObjectRef blok = &original;
    engine::ObjectRef label = original.child("blokText");
    engine::ObjectRef sibling = &root->createChild("sutun");

    // Takes effect at once, with no frame in between. The reference `original` dangles afterwards,
    // so only the handles and root may be used below.
    original.destroy();
    EXPECT_FALSE(blok);
    EXPECT_FALSE(label);
    EXPECT_TRUE(blok == nullptr);
    EXPECT_TRUE(sibling);
    ASSERT_EQ(root->children().size(), 1u);
    EXPECT_EQ(root->children().front()->name(), "sutun");
}

TEST(ObjectTest, ReparentKeepsLocalAndWorldFollowsParents) {
    auto root = engine::Object::create("root");
    auto& area = root->createChild("area");
    area.localPosition = {0, 70, 0};
    auto& canvas = root->createChild("canvas");
    auto& block = canvas.createChild("block");
    block.localPosition = {10, -430, 0};
    // Keeps the local position, so the block moves in the world: y was -430 under the canvas and
    // becomes 70 - 430 = -360 under the area.
    block.setParent(&area);
    EXPECT_EQ(block.parent(), &area);
    EXPECT_TRUE(canvas.children().empty());
    EXPECT_EQ(block.localPosition, (engine::Vec3{10, -430, 0}));
    EXPECT_EQ(block.worldPosition(), (engine::Vec3{10, -360, 0}));
    // The parent's scale applies to the local offset before its position is added: x is 10 * 2 =
    // 20 and y is -430 * 2 + 70 = -790.
    area.localScale = {2, 2, 1};
    EXPECT_EQ(block.worldPosition(), (engine::Vec3{20, -790, 0}));
    // The way back: this world point is the area's own position, so the local offset comes out as
    // zero.
    block.setWorldPosition({0, 70, 0});
    EXPECT_EQ(block.localPosition, (engine::Vec3{0, 0, 0}));
}

TEST(ObjectTest, HiddenParentHidesSubtreeAndShowingTellsPlayOnShowAnimators) {
    auto root = engine::Object::create("root");
    auto& panel = root->createChild("panel");
    auto& pop = panel.createChild("pop");
    auto& anim = pop.addAnimator();
    anim.clips.push_back(
        {"in", 0.2f, false, {{engine::AnimProperty::PositionY, {{0, 0}, {0.2f, -100}}}}});
    anim.playOnShow = "in";
    // Hides pop through its parent only: its own flag stays true, and that is why showing the
    // panel again is enough to bring it back.
    panel.setActive(false);
    EXPECT_TRUE(pop.activeSelf());
    EXPECT_FALSE(pop.activeInHierarchy());
    EXPECT_FALSE(anim.isPlaying());
    panel.setActive(true);
    EXPECT_TRUE(anim.isPlaying());
    // Half of the 0.2 s clip, so halfway from 0 to -100. The test advances the animator by hand,
    // with no runtime.
    anim.advance(pop, 0.1f);
    EXPECT_FLOAT_EQ(pop.localPosition.y, -50);
    anim.advance(pop, 0.15f);
    EXPECT_FLOAT_EQ(pop.localPosition.y, -100) << "a clip ends on its last key";
    EXPECT_FALSE(anim.isPlaying());
    // The clip has ended, so this call starts it from its first key. The second call finds it
    // running and does nothing: 0.1 + 0.05 s gives -75, where a rewind would give -25.
    anim.playIfIdle("in");
    anim.advance(pop, 0.1f);
    anim.playIfIdle("in");  // running: not rewound
    anim.advance(pop, 0.05f);
    EXPECT_FLOAT_EQ(pop.localPosition.y, -75);
}

TEST(ObjectTest, LoopingClipWrapsAndAlphaTrackSetsImageAndText) {
    engine::Object o("o");
    o.addImage().color.a = 1;
    o.addText().color.a = 1;
    auto& anim = o.addAnimator();
    anim.clips.push_back(
        {"blink", 1, true, {{engine::AnimProperty::Alpha, {{0, 1}, {0.5f, 0}, {1, 1}}}}});
    anim.play("blink");
    anim.advance(o, 0.25f);
    EXPECT_FLOAT_EQ(o.image()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(o.text()->color.a, 0.5f);
    // 1.25 s in all wraps to 0.25 s in the one-second loop, so alpha is 0.5 again; a clip that
    // stopped at its last key would show 1.
    anim.advance(o, 1.0f);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_FLOAT_EQ(o.image()->color.a, 0.5f);
}

}  // namespace
