/*
 * Plays pointer and key input by hand against a small object tree and checks which callbacks run,
 * and in what order. Presses, moves and releases are queued without the tree, so no callback can
 * run until deliver(*root), which stands for one frame: it passes on what came since the last
 * call, then drags a touch area that is still held. The helpers hang targets under one root, later
 * ones on top. Their callbacks append "name.what" to a shared list, which the tests compare and
 * clear between steps.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object.h"

namespace {

// A 720x1280 view: canvas (0, 0) is pixel (360, 640), y up.
class InputTest : public ::testing::Test {
  protected:
    InputTest() : root(engine::Object::create("root")) { input.setView(720, 1280); }

    engine::Object& pad(const std::string& name, engine::Vec3 at, engine::Vec2 size) {
        auto& o = root->createChild(name);
        o.localPosition = at;
        auto& t = o.addTouchArea();
        t.size = size;
        // The callbacks copy the name, because the parameter may be gone by the time they run, and
        // reach the event list through the fixture pointer.
        t.onPress = [this, name](engine::Vec2) { events.push_back(name + ".press"); };
        t.onDrag = [this, name](engine::Vec2) { events.push_back(name + ".drag"); };
        t.onRelease = [this, name](engine::Vec2) { events.push_back(name + ".release"); };
        return o;
    }
    engine::Object& button(const std::string& name, engine::Vec3 at) {
        auto& o = root->createChild(name);
        o.localPosition = at;
        o.addImage().size = {200, 100};
        o.addButton().onClick = [this, name] { events.push_back(name + ".click"); };
        return o;
    }

    std::shared_ptr<engine::Object> root;
    engine::Input input;
    std::vector<std::string> events;
};

TEST_F(InputTest, CanvasAndScreenConvertBothWays) {
    EXPECT_EQ(input.toScreen({0, 0, 0}), (engine::Vec2{360, 640}));
    EXPECT_EQ(input.toScreen({-360, 640, 0}), (engine::Vec2{0, 0}));
    EXPECT_EQ(input.toCanvas({720, 1280}), (engine::Vec3{360, -640, 0}));
    input.setView(360, 640);  // half size: the canvas scales down uniformly
    // At half size 70 canvas units are 35 pixels, and canvas y runs up while pixel y runs down, so
    // the point lies at 320 - 35 = 285.
    EXPECT_EQ(input.toScreen({0, 70, 0}), (engine::Vec2{180, 285}));
}

TEST_F(InputTest, TopmostHitWinsAndHiddenOrDisabledTargetsAreSkipped) {
    pad("under", {0, 0, 0}, {400, 400});
    auto& over = pad("over", {0, 0, 0}, {100, 100});
    input.press({360, 640});
    // A press that is still held at the end of a deliver gets its first drag in that same call,
    // hence both "over.press" and "over.drag" before the release.
    input.deliver(*root);
    input.release();
    input.deliver(*root);
    EXPECT_EQ(events, (std::vector<std::string>{"over.press", "over.drag", "over.release"}));

    events.clear();
    over.touchArea()->enabled = false;
    input.press({360, 640});
    input.release();
    // Press and release arrive in one deliver, so nothing is held at its end and no drag appears
    // between them.
    input.deliver(*root);
    EXPECT_EQ(events, (std::vector<std::string>{"under.press", "under.release"}));

    events.clear();
    over.touchArea()->enabled = true;
    over.setActive(false);
    input.press({360, 640});
    input.deliver(*root);
    EXPECT_EQ(events, (std::vector<std::string>{"under.press", "under.drag"}));
}

TEST_F(InputTest, SwitchedOffTouchAreaKeepsItsOwnPressDragsAndRelease) {
    auto& board = pad("board", {0, 0, 0}, {600, 600});
    board.touchArea()->onPress = [&](engine::Vec2) {
        events.push_back("board.press");
        board.touchArea()->enabled = false;  // as the board does at every press
    };
    input.press({360, 640});
    input.deliver(*root);
    input.move({500, 640});
    input.deliver(*root);
    input.deliver(*root);  // a frame with no event still drags
    input.release();
    input.deliver(*root);
    EXPECT_EQ(events, (std::vector<std::string>{"board.press", "board.drag", "board.drag",
                                                "board.drag", "board.release"}));
    events.clear();
    input.press({360, 640});
    input.deliver(*root);
    EXPECT_TRUE(events.empty()) << "a new press does not reach it while it is off";
}

TEST_F(InputTest, ButtonsClickOnReleaseOverThemselvesOnlyWhenInteractable) {
    auto& b = button("pause", {0, -500, 0});
    engine::Vec2 on = input.toScreen({0, -500, 0});
    input.press(on);
    input.deliver(*root);
    EXPECT_TRUE(events.empty()) << "nothing on press";
    input.release();
    input.deliver(*root);
    EXPECT_EQ(events, (std::vector<std::string>{"pause.click"}));

    events.clear();
    input.press(on);
    // Pixel y counts down from the top, so minus 300 moves up, well past the 50 units the button
    // reaches from its centre.
    input.move({on.x, on.y - 300});  // slid off before letting go
    input.release();
    input.deliver(*root);
    EXPECT_TRUE(events.empty());

    b.button()->interactable = false;
    input.press(on);
    input.release();
    input.deliver(*root);
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, BlockingPanelSwallowsPressesOnWhatIsUnderIt) {
    pad("board", {0, 0, 0}, {600, 600});
    auto& panel = root->createChild("panel");
    auto& img = panel.addImage();
    // The panel reaches 150 units up and down from the middle and the board 300, so a point 250 up
    // misses the panel and still hits the board.
    img.size = {500, 300};
    img.blocksInput = true;
    input.press({360, 640});
    input.release();
    input.deliver(*root);
    EXPECT_TRUE(events.empty());
    input.press({360, 640 - 250});  // above the panel, still on the board
    input.deliver(*root);
    EXPECT_EQ(events, (std::vector<std::string>{"board.press", "board.drag"}));
}

TEST_F(InputTest, ReleaseWithoutPressAndHeldKeysAreHarmless) {
    input.release();
    input.deliver(*root);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(input.keyHeld("escape"));
    input.setKey("escape", true);
    EXPECT_TRUE(input.keyHeld("escape"));
    input.setKey("escape", false);
    EXPECT_FALSE(input.keyHeld("escape"));
}

}  // namespace
