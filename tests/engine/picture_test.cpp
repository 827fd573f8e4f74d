// The count of picture changes moves exactly when something that shows changed: every kind of
// visible change moves it once, and what does not show (a name, a hidden subtree, a touch area)
// leaves it where it was.
#include "engine/picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The members are initialised in the order they are declared, and each one uses an earlier one:
// root has to stay before tile, and tile before label.
struct Scene {
    std::shared_ptr<engine::Object> root = engine::Object::create("root");
    engine::Object& tile = root->createChild("tile");
    engine::Object& label = tile.createChild("label");
    engine::Object& hiddenPanel = root->createChild("hidden");
    engine::Object& burst = root->createChild("burst");
    Scene() {
        // The changes in the table dereference these components without a check, so a component
        // that a new case touches has to be added here first.
        tile.addImage();
        label.addText().text = "64";
        tile.addButton();
        tile.addLight();
        burst.addParticles();
        hiddenPanel.addImage();
        hiddenPanel.createChild("inside").addText().text = "hidden";
        hiddenPanel.setActive(false);
    }
};

// One case of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct Change {
    const char* name;
    bool shows;
    std::function<void(Scene&)> make;
};

class PictureChangeTest : public testing::TestWithParam<Change> {};

TEST_P(PictureChangeTest, MovesTheCountOnlyForWhatShows) {
    Scene s;
    engine::PictureChanges changes;
    // The first look sets the state to compare with. Its number is not checked itself; only the
    // steps from it are.
    uint64_t first = changes.look(s.root.get());
    EXPECT_EQ(changes.look(s.root.get()), first) << "an unchanged scene";
    GetParam().make(s);
    uint64_t after = changes.look(s.root.get());
    // Exactly one step, however much changed: PanelShown brings in the panel's image and the text
    // inside it together and still counts once.
    EXPECT_EQ(after, GetParam().shows ? first + 1 : first);
    // A look remembers what it saw, so the change must not be counted again.
    EXPECT_EQ(changes.look(s.root.get()), after) << "counted once";
}

// Every case gets a fresh Scene. LabelLengthened adds only a trailing space, so the text is
// compared as a string. InsideHiddenPanel changes a text that PanelShown would bring into view,
// but it does not count while the panel is hidden.
const Change kChanges[] = {
    {"Moved", true, [](Scene& s) { s.tile.localPosition.x += 0.5f; }},
    {"Scaled", true, [](Scene& s) { s.tile.localScale.y = 0.9f; }},
    {"Hidden", true, [](Scene& s) { s.tile.setActive(false); }},
    {"PanelShown", true, [](Scene& s) { s.hiddenPanel.setActive(true); }},
    {"Recoloured", true, [](Scene& s) { s.tile.image()->color.g = 0.25f; }},
    {"Resized", true, [](Scene& s) { s.tile.image()->size.x = 90; }},
    {"Relabelled", true, [](Scene& s) { s.label.text()->text = "128"; }},
    {"LabelFaded", true, [](Scene& s) { s.label.text()->color.a = 0.5f; }},
    {"Hovered", true, [](Scene& s) { s.tile.button()->hovered = true; }},
    {"Held", true, [](Scene& s) { s.tile.button()->held = true; }},
    {"Focused", true, [](Scene& s) { s.tile.button()->focused = true; }},
    {"LabelLengthened", true, [](Scene& s) { s.label.text()->text = "64 "; }},
    {"OutlineWidened", true, [](Scene& s) { s.label.text()->outline = 2; }},
    {"Locked", true, [](Scene& s) { s.tile.button()->interactable = false; }},
    {"GlowOn", true, [](Scene& s) { s.tile.light()->enabled = true; }},
    {"BurstStarted", true, [](Scene& s) { s.burst.particles()->play(); }},
    {"ChildAdded", true, [](Scene& s) { s.tile.createChild("crown").addImage(); }},
    {"ChildRemoved", true, [](Scene& s) { s.label.destroy(); }},
    {"Renamed", false, [](Scene& s) { s.tile.tag = "Block"; }},
    {"InsideHiddenPanel", false,
     [](Scene& s) { s.hiddenPanel.child("inside")->text()->text = "changed"; }},
    {"HiddenPanelMoved", false, [](Scene& s) { s.hiddenPanel.localPosition.y = 300; }},
    {"TouchAreaAdded", false, [](Scene& s) { s.tile.addTouchArea(); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, PictureChangeTest, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureChanges, ARunningBurstChangesEveryFrameUntilItEnds) {
    Scene s;
    engine::PictureChanges changes;
    engine::Particles& p = *s.burst.particles();
    // Played before the first look, so the start of the burst is already in the count and each
    // later step stands for one advance.
    p.play();
    uint64_t last = changes.look(s.root.get());
    int frames = 0;
    while (p.playing) {
        p.advance(1 / 60.f);
        uint64_t now = changes.look(s.root.get());
        // The advance that ends the burst is left out: the count for that frame is taken over
        // below without being pinned.
        if (p.playing) {
            EXPECT_EQ(now, last + 1) << "frame " << frames;
        }
        last = now;
        ++frames;
    }
    // 0.45 * 60 is 27, so the bound leaves room for one frame less.
    EXPECT_GE(frames, 26);  // 0.45 s at 60 frames a second
    EXPECT_EQ(changes.look(s.root.get()), last) << "a finished burst is still";
}

TEST(PictureChanges, ABlinkingPictureCountsWhileHidden) {
    // A painter sparing flashes draws it in both phases, so what is under it still shows.
    Scene s;
    // The panel stays inactive. The same edit under an image that does not blink leaves the count
    // alone, as the InsideHiddenPanel case shows.
    s.hiddenPanel.image()->blinking = true;
    engine::PictureChanges changes;
    uint64_t first = changes.look(s.root.get());
    s.hiddenPanel.child("inside")->text()->text = "changed";
    EXPECT_EQ(changes.look(s.root.get()), first + 1);
}

TEST(PictureChanges, AnotherSceneIsAChange) {
    // Both scenes are built alike, so only the identity of their objects tells them apart. Going
    // from a scene to none counts once as well, and a second look at none does not.
    Scene a, b;
    engine::PictureChanges changes;
    uint64_t first = changes.look(a.root.get());
    EXPECT_EQ(changes.look(b.root.get()), first + 1);
    EXPECT_EQ(changes.look(nullptr), first + 2);
    EXPECT_EQ(changes.look(nullptr), first + 2);
}

}  // namespace
