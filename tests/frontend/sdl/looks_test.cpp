// How the painter answers the player: hovered, held, locked and focused buttons, labels that
// read on every ladder colour, outlined words, and reduced motion. Judged by the pixels drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/pixels.h"
#include "frontend/sdl/software_target.h"
#include "game/values/ladder.h"

using namespace engine;
using frontend::Painter;
using frontend::SoftwareTarget;
using frontend::View;

namespace {

// Returns a value, so it can use only gtest's non-fatal checks: a failed load is reported with the
// loader's message and the calling test still goes on.
frontend::FontFile testFont() {
    frontend::FontFile f;
    std::string error;
    EXPECT_TRUE(frontend::loadFont("", f, error)) << error;
    return f;
}

// WCAG 2 relative luminance and contrast, worked out here from the definition rather than taken
// from the code under test.
double luminance(Rgb c) {
    // Undoes the sRGB curve for one 0 to 255 channel: 10 (0.039) falls on the straight part, 11
    // (0.043) already on the power part.
    auto lin = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double contrast(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal colours to 1.05 / 0.05 = 21 for white on black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One canvas unit a pixel over a plain background: canvas (x, y) is pixel (360 + x, 640 - y).
class LooksTest : public ::testing::Test {
  protected:
    LooksTest() : target(720, 1280), painter(target.renderer(), testFont(), &log) {
        root = Object::create("root");
        root->createChild("background").addImage() = {
            {20 / 255.f, 22 / 255.f, 30 / 255.f, 1}, {720, 1280}, Shape::Rect, "", false};
    }
    // The button is centred on `at` and reaches 150 units to each side and 50 up and down; the
    // sample points in the tests below rest on those edges.
    Object& button(const std::string& name, Vec3 at, Color c) {
        Object& b = root->createChild(name);
        b.localPosition = at;
        b.addImage() = {c, {300, 100}, Shape::Panel, "", false};
        b.addButton();
        Object& caption = b.createChild(name + "Text");
        caption.addText() = {"Play", 40, {1, 1, 1, 1}, Align::Center, {280, 80}};
        return b;
    }
    void draw() { painter.draw(*root, View{0, 0, 720, 1280}, 720, 1280); }
    // Canvas y grows upwards and pixel y downwards, so at(0, -300) reads pixel (360, 940).
    Rgb at(float x, float y) {
        return rgbOf(target.pixel(static_cast<int>(360 + x), static_cast<int>(640 - y)));
    }
    // The input over the same scene, one canvas unit a pixel.
    Vec2 screen(Vec3 canvas) { return input.toScreen(canvas); }

    // Members are built in this order: the painter's constructor takes the target's renderer and
    // the log's address, so both must stay declared before it.
    Log log;
    SoftwareTarget target;
    Painter painter;
    Input input;
    std::shared_ptr<Object> root;
};

constexpr Color kGreenFace{0.20f, 0.72f, 0.36f, 1};
// kGreenFace in 0 to 255 steps: 0.72 * 255 = 183.6, read back as 184. Change the two together.
const Rgb kGreen{51, 184, 92};

TEST_F(LooksTest, APointerOverAButtonLightensItsFaceAndAHeldPressSinksIt) {
    button("b", {0, 0, 0}, kGreenFace);
    // Left of the caption, on the face; and just inside its top edge.
    const Vec3 face{-120, 0, 0}, topEdge{-120, 47, 0};
    draw();
    const Rgb plain = at(face.x, face.y);
    ASSERT_PRED3(near, plain, kGreen, 3) << plain;
    // A loose match is enough here: it only has to tell the face (green 184) from the background
    // (green 22).
    ASSERT_PRED3(near, at(topEdge.x, topEdge.y), kGreen, 40);

    input.hover(screen({0, 0, 0}));
    // hover() is not given the scene, so the pointer reaches the button only through deliver(),
    // which has to come before the draw.
    input.deliver(*root);
    draw();
    const Rgb hovered = at(face.x, face.y);
    // The margins follow each channel's distance to white: a tenth of the way adds 20.4 to red,
    // 7.1 to green and 16.3 to blue.
    EXPECT_GT(hovered.r, plain.r + 20) << hovered;
    EXPECT_GT(hovered.g, plain.g + 6) << hovered;
    EXPECT_GT(hovered.b, plain.b + 15) << hovered;

    input.hoverLeave();
    input.deliver(*root);
    draw();
    EXPECT_PRED3(near, at(face.x, face.y), plain, 2) << "the pointer left";

    input.press(screen({0, 0, 0}));
    input.deliver(*root);
    draw();
    const Rgb held = at(face.x, face.y);
    EXPECT_LT(held.g, plain.g - 10) << held;
    // Canvas y 48 lies two units inside the resting top edge at 50.
    EXPECT_PRED3(near, at(topEdge.x, topEdge.y + 1), Rgb({20, 22, 30}), 12)
        << "the face sank: the background shows where its top edge was";
    // Three units below the resting bottom edge at -50, so the face has moved down and not merely
    // shrunk.
    EXPECT_PRED3(near, at(face.x, -53), held, 30) << "and it reaches lower";

    // Slid off while held: it comes back up, and the release clicks nothing.
    input.move(screen({0, -300, 0}));
    input.deliver(*root);
    draw();
    EXPECT_PRED3(near, at(face.x, face.y), plain, 2);
}

TEST_F(LooksTest, ALockedButtonIsGreyedAndFadedWithItsCaption) {
    Object& b = button("b", {0, 0, 0}, kGreenFace);
    draw();
    // The button's full width and the middle 80 rows. The live count shows the caption was there
    // to fade, without which the zero after locking would prove nothing.
    const int liveWhite = countNear(target.surface(), 210, 600, 300, 80, {255, 255, 255}, 40);
    b.button()->interactable = false;
    draw();
    const Rgb locked = at(-120, 0);
    // The live face has green 184, which is 133 above its red; both limits lie well below that.
    EXPECT_LT(locked.g, 130) << locked;
    EXPECT_LT(std::abs(locked.g - locked.r), 70) << "mostly drained of its green: " << locked;
    const int lockedWhite = countNear(target.surface(), 210, 600, 300, 80, {255, 255, 255}, 40);
    EXPECT_GT(liveWhite, 200);
    EXPECT_EQ(lockedWhite, 0) << "the caption fades with it";
}

TEST_F(LooksTest, TheFocusedButtonWearsARingJustOutsideItsEdge) {
    Object& b = button("b", {0, 0, 0}, kGreenFace);
    Object& other = button("c", {0, -300, 0}, kGreenFace);
    (void)other;
    draw();
    // The band just outside the left edge (x -150): background until focused.
    auto ringPixels = [&] {
        // Pixels 198 to 209 across and 610 to 669 down. At 60 rows, a count above 60 means a ring
        // more than one pixel wide on average.
        return countNear(target.surface(), 360 - 150 - 12, 640 - 30, 12, 60, {255, 255, 255}, 40);
    };
    EXPECT_EQ(ringPixels(), 0);
    input.focusNext(*root);
    ASSERT_EQ(input.focused(), &b) << "reading order: the upper button first";
    input.deliver(*root);
    draw();
    EXPECT_GT(ringPixels(), 60);
    EXPECT_PRED3(near, at(-120, 0), kGreen, 3) << "the face itself is unchanged";
    // The lower button spans canvas y -350 to -250, so its ring is far from the sampled band.
    input.focusNext(*root);
    input.deliver(*root);
    draw();
    EXPECT_EQ(ringPixels(), 0) << "the focus moved on to the lower button";
}

// Every ladder colour with its number drawn on it: the darkest-or-lightest pixel of the label
// against the tile reaches 4.5:1.
class LadderInkTest : public LooksTest, public ::testing::WithParamInterface<int> {};

TEST_P(LadderInkTest, TheLabelReadsAtLeastFourAndAHalfToOne) {
    const ladder::Step& s = ladder::kSteps[GetParam()];
    Color tileColour{s.r / 255, s.g / 255, s.b / 255, 1};
    Object& t = root->createChild("tile");
    t.addImage() = {tileColour, {116, 116}, Shape::RoundedTile, "", false};
    Text& label = t.createChild("label").addText();
    label = {s.text, 50, {1, 1, 1, 1}, Align::Center, {108, 90}};
    // Set after the assignment above, which replaces the whole Text and would put this flag back
    // to its default.
    label.inkFromTile = true;
    draw();
    // The face reaches 58 from its centre and the label's box only 45 up, so y 50 is on the tile
    // but above the text.
    const Rgb tile = at(-50, 50);  // a corner of the face, clear of the label
    const Rgb expected{static_cast<int>(s.r), static_cast<int>(s.g), static_cast<int>(s.b)};
    ASSERT_PRED3(near, tile, expected, 2) << tile;
    double best = 1;
    int inked = 0;
    // The scan reaches 54 across and 40 up and down, inside the face: the dark background would
    // otherwise count as ink against a bright tile.
    for (int y = 640 - 40; y < 640 + 40; ++y)
        for (int x = 360 - 54; x < 360 + 54; ++x) {
            Rgb p = surfacePixel(target.surface(), x, y);
            double c = contrast(p, tile);
            best = std::max(best, c);
            if (c >= 4.5) ++inked;
        }
    EXPECT_GE(best, 4.5) << s.text;
    EXPECT_GT(inked, 100) << s.text << ": the glyphs' cores, not a stray pixel";
}

// Range leaves out its end, so the last index is kStepCount - 1. gtest needs the names unique and
// made of letters, digits and underscores, which binds the tags too.
INSTANTIATE_TEST_SUITE_P(AllFortySteps, LadderInkTest, ::testing::Range(0, ladder::kStepCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The tag itself ("obl_512"): a bare number would read as an index.
                             return std::string(ladder::kSteps[info.param].tag);
                         });

TEST_F(LooksTest, AnOutlinedWordCarriesADarkRimOverABrightTile) {
    Object& t = root->createChild("tile");
    t.addImage() = {{1, 0.8f, 0.2f, 1}, {600, 200}, Shape::Rect, "", false};
    Object& word = t.createChild("word");
    word.addText() = {"Combo x6", 60, {1, 0.55f, 0.12f, 1}, Align::Center, {560, 120}};
    // This area stays inside the 600 by 200 tile. The background {20, 22, 30} is close enough to
    // the rim's colour to be counted if the area spilled over.
    auto dark = [&] { return countNear(target.surface(), 80, 560, 560, 160, {13, 8, 20}, 40); };
    draw();
    EXPECT_EQ(dark(), 0);
    word.text()->outline = 4;
    draw();
    EXPECT_GT(dark(), 1500);
}

TEST_F(LooksTest, ReducedMotionDrawsNoBurstNoGlowAndABlinkSteadily) {
    Object& burst = root->createChild("burst");
    Particles& p = burst.addParticles();
    p.play();
    p.advance(0.1f);
    root->createChild("glow").addLight().enabled = true;
    Object& blink = root->createChild("blink");
    blink.localPosition = {0, -300, 0};
    blink.addImage() = {{1, 1, 1, 1}, {100, 100}, Shape::Rect, "", false};
    blink.image()->blinking = true;

    draw();
    // Both counts must be above zero in normal motion, or the zeros under reduced motion would
    // show nothing.
    EXPECT_GT(painter.stats().sprites, 0);
    EXPECT_EQ(painter.stats().lights, 1);
    const Rgb shownBright = at(0, -300);
    // The test plays the blink's off phase by hand, switching the object inactive.
    blink.setActive(false);
    draw();
    const Rgb hiddenBright = at(0, -300);
    EXPECT_FALSE(near(shownBright, hiddenBright, 40)) << "a blink, normally";

    painter.setReducedMotion(true);
    blink.setActive(true);
    draw();
    EXPECT_EQ(painter.stats().sprites, 0);
    EXPECT_EQ(painter.stats().lights, 0);
    const Rgb shownSteady = at(0, -300);
    blink.setActive(false);
    draw();
    // Under reduced motion a blinking image is drawn even while its object is inactive, at a level
    // between the normal shown and hidden ones.
    EXPECT_PRED3(near, at(0, -300), shownSteady, 1) << "both phases alike";
    EXPECT_LT(shownSteady.r, shownBright.r) << "dimmed, so it still reads as leaving";
    EXPECT_GT(shownSteady.r, hiddenBright.r + 60);
}

}  // namespace
