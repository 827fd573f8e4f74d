/*
 * Draws small object trees through the painter into software surfaces and checks the result by
 * reading pixels back. A fixture builds a plain backdrop; a test adds images, labels, lights or
 * particles under the same root, draws, then samples single pixels or counts near-white ones.
 * Counters for images, sprites and text renders show what was skipped or reused where pixels alone
 * cannot. Sampling sees the latest draw, so a test that compares two states must save its values
 * before drawing again. The last tests go through font loading and through a whole running scene
 * saved as a PNG.
 */
#include "frontend/sdl/painter.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/runtime.h"
#include "frontend/sdl/icons.h"
#include "frontend/sdl/pixels.h"
#include "frontend/sdl/snapshot.h"
#include "frontend/sdl/software_target.h"
#include "support/game_process.h"

using namespace engine;
using frontend::Painter;
using frontend::SoftwareTarget;
using frontend::View;

namespace {

// The fixture's backdrop is built from these same three numbers divided by 255, so change both
// together or the exact comparisons against it fail.
constexpr Rgb kBackground{20, 22, 30};
// Taken from the painter's own constant, so the bar checks follow a change of colour there.
const Rgb kBars{Painter::kBars.r, Painter::kBars.g, Painter::kBars.b};

// Uses EXPECT, not ASSERT: a gtest ASSERT returns from the function without a value and so cannot
// compile in one that returns a FontFile. A load failure is recorded and the font is still handed
// on.
frontend::FontFile testFont() {
    frontend::FontFile f;
    std::string error;
    EXPECT_TRUE(frontend::loadFont("", f, error)) << error;
    return f;
}

// A canvas-sized picture (one canvas unit a pixel: canvas (x, y) is pixel (360 + x, 640 - y))
// over a scene of our own with a plain background.
class PainterTest : public ::testing::Test {
  protected:
    // The painter is given the target's renderer and the log's address, so both must be declared
    // above it: members are built in declaration order and destroyed in reverse.
    PainterTest() : target(720, 1280), painter(target.renderer(), testFont(), &log) {
        root = Object::create("root");
        Object& bg = root->createChild("background");
        bg.addImage() = {
            {20 / 255.f, 22 / 255.f, 30 / 255.f, 1}, {720, 1280}, Shape::Rect, "", false};
    }
    // Position and size are in the parent's units. The returned reference lets a test hang
    // children on the image or switch it off between draws.
    Object& image(Object& parent, const std::string& name, Vec3 at, Vec2 size, Color c,
                  Shape shape = Shape::RoundedTile, const std::string& icon = "") {
        Object& o = parent.createChild(name);
        o.localPosition = at;
        o.addImage() = {c, size, shape, icon, false};
        return o;
    }
    // The text object gets no position of its own, so it sits on its parent's centre. Its ink is
    // pure white, which is what whiteIn looks for.
    Object& label(Object& parent, const std::string& text, Vec2 box, float size = 44) {
        Object& o = parent.createChild(parent.name() + "Text");
        o.addText() = {text, size, {1, 1, 1, 1}, Align::Center, box};
        return o;
    }
    // The view covers the whole target at one pixel a unit. The pixel arithmetic in at and whiteIn
    // holds for this view alone, which is why the wide-target tests read their pixels directly.
    void draw() { painter.draw(*root, View{0, 0, 720, 1280}, 720, 1280); }
    Rgb at(float canvasX, float canvasY) {
        return rgbOf(
            target.pixel(static_cast<int>(360 + canvasX), static_cast<int>(640 - canvasY)));
    }
    // Pixels close to white in a canvas-unit box centred at (x, y).
    int whiteIn(float x, float y, float w, float h) {
        // Turns the centre into a top left corner, with y flipped. For (-200, 300, 104, 80) that
        // is x = 360 - 200 - 52 = 108 and y = 640 - 300 - 40 = 300. The tolerance of 60 lets
        // slightly blended edge pixels count as white too.
        return countNear(target.surface(), static_cast<int>(360 + x - w / 2),
                         static_cast<int>(640 - y - h / 2), static_cast<int>(w),
                         static_cast<int>(h), {255, 255, 255}, 60);
    }

    Log log;
    SoftwareTarget target;
    Painter painter;
    std::shared_ptr<Object> root;
};

TEST_F(PainterTest, TileShowsItsColourWithItsLabelInside) {
    Object& t = image(*root, "tile", {-200, 300, 0}, {116, 116}, {234 / 255.f, 105 / 255.f, 0, 1});
    label(t, "512", {104, 80});
    draw();
    // This point is 30 units left of and above the tile's centre, inside the tile but off the
    // digits, so it shows the fill colour.
    EXPECT_PRED3(near, at(-230, 330), Rgb({234, 105, 0}), 2) << at(-230, 330);
    EXPECT_GT(whiteIn(-200, 300, 104, 80), 150);
    // The label stays inside the tile: no white around it.
    EXPECT_EQ(whiteIn(-200, 390, 116, 40), 0);
    // The tile reaches 58 units up from its centre, so 70 is 12 units past its top edge.
    EXPECT_EQ(at(-200, 300 + 70), kBackground);
}

TEST_F(PainterTest, EveryShapeFillsItsBoxAndOnlyRectHasSquareCorners) {
    struct Case {
        Shape shape;
        bool squareCorner;
    } cases[] = {{Shape::Rect, true},
                 {Shape::RoundedTile, false},
                 {Shape::Panel, false},
                 {Shape::Circle, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        Object& o = image(*root, "shape", {0, 0, 0}, {300, 300}, {0.2f, 0.6f, 1, 1}, c.shape);
        draw();
        EXPECT_PRED3(near, at(0, 60), Rgb({51, 153, 255}), 2) << at(0, 60);
        // The box spans 150 units each way from the centre, so this is a pixel just inside its
        // corner: filled by a square corner, left bare by a rounded one or a circle.
        Rgb corner = at(-149, 149);
        EXPECT_EQ(near(corner, {51, 153, 255}, 2), c.squareCorner) << corner;
        if (!c.squareCorner) {
            EXPECT_EQ(corner, kBackground);
        }
        // Hides this shape before the next is added at the same place; otherwise the old one would
        // show through at the next shape's bare corners.
        o.setActive(false);
    }
}

TEST_F(PainterTest, HiddenObjectsAndTheirSubtreesAreNotDrawn) {
    Object& shown = image(*root, "shown", {-150, 0, 0}, {116, 116}, {1, 0, 0, 1});
    Object& hidden = image(*root, "hidden", {150, 0, 0}, {116, 116}, {0, 1, 0, 1});
    // The child is active itself and lies at (150, 200) on the canvas, so only its parent's state
    // can keep it from being drawn.
    image(hidden, "child", {0, 200, 0}, {116, 116}, {0, 0, 1, 1});
    hidden.setActive(false);
    draw();
    EXPECT_PRED3(near, at(-150, 20), Rgb({255, 0, 0}), 2);
    EXPECT_EQ(at(150, 20), kBackground);
    EXPECT_EQ(at(150, 220), kBackground);
    // Pixels cannot tell a skipped image from one drawn and then covered; the count can.
    EXPECT_EQ(painter.stats().images, 2);  // background and the shown tile
    (void)shown;
}

TEST_F(PainterTest, ChildrenDrawOverParentsAndYoungerSiblingsOverOlder) {
    Object& parent = image(*root, "parent", {0, 0, 0}, {300, 300}, {1, 0, 0, 1}, Shape::Rect);
    image(parent, "child", {0, 0, 0}, {100, 100}, {0, 0, 1, 1}, Shape::Rect);
    image(*root, "older", {0, 300, 0}, {200, 200}, {0, 1, 0, 1}, Shape::Rect);
    image(*root, "younger", {50, 300, 0}, {200, 200}, {1, 1, 0, 1}, Shape::Rect);
    draw();
    EXPECT_EQ(at(0, 0), Rgb({0, 0, 255}));
    // The child covers 50 units each way and the parent 150, so the parent must still show here.
    EXPECT_EQ(at(120, 120), Rgb({255, 0, 0}));
    // The older square spans x from -100 to 100 and the younger from -50 to 150. At -80 there is
    // just the older one, at 20 they overlap and the younger must win.
    EXPECT_EQ(at(-80, 300), Rgb({0, 255, 0}));
    EXPECT_EQ(at(20, 300), Rgb({255, 255, 0}));
}

TEST_F(PainterTest, ParentScaleAndPositionCarryToChildren) {
    Object& parent = root->createChild("parent");
    parent.localPosition = {100, 100, 0};
    parent.localScale = {2, 2, 1};
    image(parent, "child", {50, 0, 0}, {40, 40}, {1, 0, 1, 1}, Shape::Rect);
    draw();
    // The child sits at 100 + 50 * 2 = 200 and is 80 units wide.
    EXPECT_EQ(at(200, 100), Rgb({255, 0, 255}));
    // The scaled half width is 20 * 2 = 40, so 38 is just inside the right edge and 42 just
    // outside. An unscaled child would end at 20 and fail here.
    EXPECT_EQ(at(200 + 38, 100), Rgb({255, 0, 255}));
    EXPECT_EQ(at(200 + 42, 100), kBackground);
}

TEST_F(PainterTest, TranslucentImagesBlendWithWhatIsUnder) {
    image(*root, "white", {0, 0, 0}, {300, 300}, {1, 1, 1, 1}, Shape::Rect);
    image(*root, "shade", {0, 0, 0}, {300, 300}, {0, 0, 0, 0.5f}, Shape::RoundedTile);
    image(*root, "gone", {0, 300, 0}, {100, 100}, {1, 0, 0, 0}, Shape::Panel);
    draw();
    // Half black over white gives 255 * 0.5 = 127.5, so the tolerance takes in either rounding.
    EXPECT_PRED3(near, at(0, 0), Rgb({128, 128, 128}), 2) << at(0, 0);
    EXPECT_EQ(at(0, 300), kBackground);
}

// The scene's own backdrop fills the sides of a wide target: no black bars.
TEST_F(PainterTest, WideTargetGetsTheBackdropsColourOnItsSidesAndTheCanvasInTheMiddle) {
    SoftwareTarget wide(1280, 720);
    Painter p(wide.renderer(), testFont());
    image(*root, "tile", {0, 0, 0}, {200, 200}, {1, 0, 0, 1}, Shape::Rect);
    View v = View::fit(1280, 720);
    // The canvas is 720 by 1280, so at full height its width is 720 * 720 / 1280 = 405.
    ASSERT_EQ(v.w, 405);
    ASSERT_EQ(v.h, 720);
    p.draw(*root, v, 1280, 720);
    View::Rect c = v.canvasRect();
    EXPECT_EQ(rgbOf(wide.pixel(10, 360)), kBackground);
    EXPECT_EQ(rgbOf(wide.pixel(1270, 360)), kBackground);
    // Samples the pixels on both sides of each canvas edge, one near the top and one near the
    // bottom, so a seam between the side fill and the backdrop would show.
    EXPECT_EQ(rgbOf(wide.pixel(c.x - 1, 5)), kBackground);
    EXPECT_EQ(rgbOf(wide.pixel(c.x, 5)), kBackground);
    EXPECT_EQ(rgbOf(wide.pixel(c.x + c.w - 1, 715)), kBackground);
    EXPECT_EQ(rgbOf(wide.pixel(c.x + c.w, 715)), kBackground);
    EXPECT_EQ(rgbOf(wide.pixel(640, 360)), Rgb({255, 0, 0}));
}

TEST_F(PainterTest, ASceneWithoutABackdropGetsPlainBars) {
    SoftwareTarget wide(1280, 720);
    Painter p(wide.renderer(), testFont());
    // With the backdrop switched off there is no scene colour to extend, and the sides fall back
    // to the painter's bar colour.
    root->child("background")->setActive(false);
    image(*root, "tile", {0, 0, 0}, {200, 200}, {1, 0, 0, 1}, Shape::Rect);
    View v = View::fit(1280, 720);
    p.draw(*root, v, 1280, 720);
    EXPECT_EQ(rgbOf(wide.pixel(10, 360)), kBars);
    EXPECT_EQ(rgbOf(wide.pixel(1270, 360)), kBars);
    EXPECT_EQ(rgbOf(wide.pixel(640, 360)), Rgb({255, 0, 0}));
}

TEST_F(PainterTest, NothingOfTheSceneLeaksIntoTheBars) {
    SoftwareTarget wide(1280, 720);
    Painter p(wide.renderer(), testFont());
    // Wider than the canvas: what lies outside it is cut at the canvas edge.
    image(*root, "wide", {0, 0, 0}, {2000, 100}, {0, 1, 0, 1}, Shape::Rect);
    View v = View::fit(1280, 720);
    p.draw(*root, v, 1280, 720);
    // At 720 / 1280 = 0.5625 pixels a unit the strip would be 1125 pixels wide and start near x =
    // 78. Pixel 100 would therefore be green if the strip were not cut at the canvas edge.
    EXPECT_EQ(rgbOf(wide.pixel(100, 360)), kBackground);
    EXPECT_EQ(rgbOf(wide.pixel(640, 360)), Rgb({0, 255, 0}));
}

TEST_F(PainterTest, AnEmptyViewDrawsOnlyBars) {
    image(*root, "tile", {0, 0, 0}, {200, 200}, {1, 0, 0, 1}, Shape::Rect);
    painter.draw(*root, View{0, 0, 0, 0}, 720, 1280);
    EXPECT_EQ(at(0, 0), kBars);
    // The backdrop and the tile are both active, yet a view of no size must skip them rather than
    // draw them at zero size.
    EXPECT_EQ(painter.stats().images, 0);
}

TEST_F(PainterTest, LightGlowsAdditivelyAndFadesToNothing) {
    Object& o = root->createChild("light");
    Light2D& l = o.addLight();
    l.color = {1, 0.8f, 0.2f, 0.8f};
    l.radius = 100;
    draw();
    EXPECT_EQ(at(0, 0), kBackground);  // off until enabled
    l.enabled = true;
    draw();
    Rgb centre = at(0, 0);
    EXPECT_GT(centre.r, kBackground.r + 100);
    // The backdrop has more blue than red, so this order of channels can come only from the
    // light's own colour.
    EXPECT_GT(centre.r, centre.g);
    EXPECT_GT(centre.g, centre.b);
    Rgb half = at(50, 0);
    EXPECT_LT(half.r, centre.r);
    EXPECT_GT(half.r, kBackground.r);
    // One unit past the radius the backdrop must be exactly unchanged, so the glow has to reach
    // zero at its rim without a visible edge.
    EXPECT_EQ(at(101, 0), kBackground);
}

TEST_F(PainterTest, GlowsGoOverTheBlocksDrawnAfterTheirOwn) {
    Object& lit = image(*root, "lit", {-60, 0, 0}, {116, 116}, {0.5f, 0.5f, 0.5f, 1}, Shape::Rect);
    Object& glow = lit.createChild("glow");
    glow.localPosition = {60, 0, 0};  // midway between the two blocks
    Light2D& l = glow.addLight();
    l.color = {1, 1, 1, 1};
    l.radius = 150;
    image(*root, "next", {60, 0, 0}, {116, 116}, {0.5f, 0.5f, 0.5f, 1}, Shape::Rect);
    draw();
    // The light is still off here, which gives the later block's plain colour to compare with. The
    // glow's centre is at -60 + 60 = 0, so 20 and -20 are equally far from it, one on each block.
    Rgb unlit = at(20, 0);
    l.enabled = true;
    draw();
    // The later block is lit as much as the light's own, the same distance the other side.
    EXPECT_GT(at(20, 0).r, unlit.r + 40);
    EXPECT_PRED3(near, at(20, 0), at(-20, 0), 2);
}

TEST_F(PainterTest, ParticlesBurstWhilePlayingTheSameEveryRun) {
    Object& o = root->createChild("burst");
    Particles& p = o.addParticles();
    p.color = {1, 1, 1, 1};
    draw();
    // A burst that has not been played adds no sprites, even though its object is active.
    EXPECT_EQ(painter.stats().sprites, 0);
    p.play();
    p.advance(0.1f);
    draw();
    EXPECT_EQ(painter.stats().sprites, p.count);
    EXPECT_EQ(at(0, 0), kBackground);  // they have flown out from the centre
    int lit = whiteIn(0, 0, 200, 200);
    EXPECT_GT(lit, 20);

    SoftwareTarget again(720, 1280);
    Painter second(again.renderer(), testFont());
    // A separate painter and target draw the same particle state, so sparks placed from a random
    // source or from the first painter's history would differ.
    second.draw(*root, View{0, 0, 720, 1280}, 720, 1280);
    SDL_Surface *a = target.surface(), *b = again.surface();
    // Compares whole rows, padding included, which works because both surfaces are made alike with
    // the same size.
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->pitch) * a->h), 0);

    p.advance(1);  // past its lifetime
    draw();
    EXPECT_EQ(painter.stats().sprites, 0);
}

// A merged block: its tile, its number, its glow and its burst, as the board dresses one.
class EffectOverLabelTest : public PainterTest {
  protected:
    // The glow and burst are added after the label, so plain child order would paint them over the
    // number; the tests below require the number to stay readable regardless.
    EffectOverLabelTest() {
        Object& t = image(*root, "tile", {0, 0, 0}, {116, 116}, {234 / 255.f, 105 / 255.f, 0, 1});
        label(t, "512", {104, 80}, 50);
        light = &t.createChild("glow").addLight();
        light->color = {234 / 255.f, 105 / 255.f, 0, 0.8f};
        light->radius = 90;
        burst = &t.createChild("burst").addParticles();
        burst->color = {1, 1, 1, 1};
        burst->count = 24;
        burst->size = 16;
    }
    // The picture of the label's box, canvas units round the tile's centre.
    std::vector<Rgb> labelBox() {
        std::vector<Rgb> out;
        // Samples 49 rows of 89 points, 4361 in a fixed order, so two results can be compared
        // entry by entry. The area is a little smaller than the 104 by 80 label box.
        for (int y = -24; y <= 24; ++y)
            for (int x = -44; x <= 44; ++x) out.push_back(at(static_cast<float>(x), y));
        return out;
    }
    // Gives the largest difference in a single channel at a single point, so one spoiled pixel is
    // not averaged away. The second list must be at least as long as the first.
    static int largestChange(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i)
            most = std::max({most, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g),
                             std::abs(a[i].b - b[i].b)});
        return most;
    }
    // Both pointers refer to components of the tile's children and are good only while those
    // objects stay in the tree.
    Light2D* light;
    Particles* burst;
};

TEST_F(EffectOverLabelTest, TheGlowRingsTheNumberAndLeavesItAsItWas) {
    draw();
    const std::vector<Rgb> plain = labelBox();
    // 46 units up is above the sampled area, which ends at 24, yet inside the tile, which ends at
    // 58, and within the glow's radius of 90.
    const Rgb edge = at(0, 46);  // on the tile over the number, where the glow shows
    light->enabled = true;
    draw();
    EXPECT_LE(largestChange(plain, labelBox()), 12);
    // Guards the check before it: a glow that was not drawn at all would also leave the number
    // unchanged.
    EXPECT_GT(at(0, 46).g, edge.g + 15) << "the glow no longer shows round the number";
}

TEST_F(EffectOverLabelTest, SparksComeOutFromBehindTheNumber) {
    draw();
    const std::vector<Rgb> plain = labelBox();
    burst->play();
    burst->advance(0.05f);  // the sparks still over the number
    draw();
    EXPECT_LE(largestChange(plain, labelBox()), 12);
    burst->advance(0.15f);  // flown out past the tile: full strength there
    draw();
    EXPECT_GT(whiteIn(0, 0, 240, 240), 20);
}

TEST_F(PainterTest, EveryIconDrawsInsideItsBox) {
    for (std::string_view name : frontend::iconNames()) {
        SCOPED_TRACE(std::string(name));
        Object& o = image(*root, "icon", {0, 0, 0}, {100, 100}, {1, 1, 1, 1}, Shape::Icon,
                          std::string(name));
        draw();
        int lit = whiteIn(0, 0, 100, 100);
        // The box holds 10000 pixels, so these bounds reject an icon that is nearly blank and one
        // that is almost a solid block.
        EXPECT_GT(lit, 800);
        EXPECT_LT(lit, 9000);
        // Widening the box by 5 units on each side must add no white pixel, which shows that
        // nothing spills over the edge.
        EXPECT_EQ(whiteIn(0, 0, 110, 110), lit);
        o.setActive(false);
    }
}

TEST_F(PainterTest, IconsTakeTheImageColour) {
    image(*root, "gem", {0, 0, 0}, {200, 200}, {0.2f, 0.8f, 1, 1}, Shape::Icon, "gem");
    draw();
    EXPECT_PRED3(near, at(0, -20), Rgb({51, 204, 255}), 2) << at(0, -20);
}

TEST_F(PainterTest, UnknownIconDrawsNothingAndIsLoggedOnce) {
    image(*root, "odd", {0, 0, 0}, {100, 100}, {1, 1, 1, 1}, Shape::Icon, "teapot");
    draw();
    draw();
    EXPECT_EQ(whiteIn(0, 0, 100, 100), 0);
    // Two draws must leave a single entry; logging on each draw would flood the log at frame rate.
    ASSERT_EQ(log.pending().size(), 1u);
    EXPECT_NE(log.pending()[0].find("teapot"), std::string::npos);
}

TEST_F(PainterTest, UnchangedLabelsAreNotRenderedAgain) {
    Object& t = image(*root, "tile", {0, 0, 0}, {116, 116}, {0, 0, 1, 1});
    Object& l = label(t, "64", {104, 80});
    draw();
    int first = painter.text().renders();
    EXPECT_EQ(first, 1);
    for (int i = 0; i < 5; ++i) draw();
    EXPECT_EQ(painter.text().renders(), first);
    l.text()->text = "128";
    // Draws twice with the new text: the first draw renders it and the second must reuse it, so
    // the count rises by one.
    draw();
    draw();
    EXPECT_EQ(painter.text().renders(), first + 1);
    // Fading a label reuses its picture.
    l.text()->color.a = 0.5f;
    draw();
    EXPECT_EQ(painter.text().renders(), first + 1);
}

// A popup's word grows and shrinks every frame of its clip: it is drawn from one picture made
// at the clip's largest size, and from its own sharp one once it rests at its natural size.
TEST_F(PainterTest, AnAnimatedOutlinedWordIsMadeOnceAtItsLargestSize) {
    Object& pop = root->createChild("pop");
    Object& word = label(pop, "Combo x3", {400, 64}, 50);
    word.text()->outline = 5;
    auto& a = pop.addAnimator();
    a.clips.push_back(
        {"pop", 1.0f, false, {{AnimProperty::ScaleXY, {{0, 0.3f}, {0.15f, 1.25f}, {0.3f, 1}}}}});
    a.play("pop");
    int widest = 0, atPeak = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // After frame n the clip has run (n + 1) / 60 seconds, so its peak at 0.15 falls on frame
        // 8 and its rest at 0.3 on frame 17. The 40 frames thus cover growth, shrinking and a
        // stretch at natural size.
        a.advance(pop, 1.0f / 60);
        draw();
        ASSERT_FALSE(painter.labels().empty());
        const SDL_Rect& r = painter.labels().back().rect;
        // The strict comparison keeps the first of equally wide frames, so a later frame of the
        // same width does not move the peak.
        if (r.w > widest) widest = r.w, atPeak = frame;
    }
    EXPECT_LE(painter.text().renders(), 2);
    // Still drawn at the size each frame asks for: widest at the clip's peak.
    EXPECT_NEAR(atPeak, 9, 1);
}

TEST_F(PainterTest, LabelsUnusedForAWhileAreDropped) {
    Object& t = image(*root, "tile", {0, 0, 0}, {116, 116}, {0, 0, 1, 1});
    label(t, "2048", {104, 80});
    draw();
    EXPECT_EQ(painter.text().size(), 1u);
    t.setActive(false);
    // Runs kKeepFrames + 2 draws without the label, enough to pass the keeping time. Draws are
    // what age the cache here, so a loop without them would drop nothing.
    for (uint64_t i = 0; i <= frontend::TextCache::kKeepFrames + 1; ++i) draw();
    EXPECT_EQ(painter.text().size(), 0u);
}

TEST_F(PainterTest, LongLabelsShrinkToFitTheirBox) {
    struct Case {
        const char* text;
        Vec2 box;
    } cases[] = {{"512k", {104, 80}}, {"999.999.999", {200, 60}}, {"Merge\nagain", {150, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const frontend::TextCache::Label* l =
            painter.text().label(c.text, 80, static_cast<int>(c.box.x), static_cast<int>(c.box.y),
                                 {255, 255, 255, 255}, Align::Center);
        ASSERT_NE(l, nullptr);
        EXPECT_LE(l->w, c.box.x);
        EXPECT_LE(l->h, c.box.y);
        // Below 80 proves that the text was shrunk, and above 10 that it was not shrunk far more
        // than its box calls for.
        EXPECT_LT(l->px, 80);
        EXPECT_GT(l->px, 10);
    }
    EXPECT_EQ(painter.text().label("", 40, 100, 100, {255, 255, 255, 255}, Align::Center), nullptr);
    // Text that cannot fit at any size is drawn at the smallest, not searched for forever.
    const frontend::TextCache::Label* l = painter.text().label(std::string(3000, 'W'), 80, 100, 40,
                                                               {255, 255, 255, 255}, Align::Center);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->px, frontend::TextCache::kMinPx);
}

TEST_F(PainterTest, LabelsAlignInTheirBox) {
    struct Case {
        Align align;
        float left, right;  // where ink may be, in canvas x
    } cases[] = {{Align::Left, -300, 0}, {Align::Center, -150, 150}, {Align::Right, 0, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        Object& o = root->createChild("label");
        o.addText() = {"ab", 40, {1, 1, 1, 1}, c.align, {600, 60}};
        draw();
        float mid = (c.left + c.right) / 2;
        EXPECT_GT(whiteIn(mid, 0, c.right - c.left, 60), 100);
        // The allowed part holds as much ink as the whole 600-unit box, so none lies elsewhere.
        // The check before it rules out both counts being zero.
        EXPECT_EQ(whiteIn(mid, 0, c.right - c.left, 60), whiteIn(0, 0, 600, 60));
        o.setActive(false);
    }
}

TEST(FontFile, AMissingFontSaysWhatWasWrong) {
    frontend::FontFile f;
    std::string error;
    EXPECT_FALSE(frontend::loadFont("/no/such/font.ttf", f, error));
    // The message must carry the path, so that a user can see which font was looked for.
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

TEST(FontFile, AFileThatIsNoFontLeavesLabelsOutInsteadOfCrashing) {
    // The process id keeps test runs going on at the same time from sharing one file.
    auto path = std::filesystem::temp_directory_path() /
                ("upmerge-notafont-" + std::to_string(getpid()) + ".ttf");
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs("not a font", f);
        std::fclose(f);
    }
    frontend::FontFile font;
    std::string error;
    // Loading succeeds even for this content, since it does not check that the bytes are a font.
    // The failure appears when a TextCache is built on them: valid() turns false and label() gives
    // null.
    ASSERT_TRUE(frontend::loadFont(path.string(), font, error));
    SoftwareTarget t(100, 100);
    frontend::TextCache cache(t.renderer(), font);
    EXPECT_FALSE(cache.valid());
    EXPECT_NE(cache.error().find("not a TrueType font"), std::string::npos);
    EXPECT_EQ(cache.label("2", 40, 0, 0, {255, 255, 255, 255}, Align::Center), nullptr);
    std::filesystem::remove(path);
}

// The headless driver's snapshot: the demo scene drawn to a PNG and read back.
TEST(Snapshot, DemoSceneRoundTripsThroughPng) {
    auto dir =
        std::filesystem::temp_directory_path() / ("upmerge-snapshot-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    test_support::GameProcess process;
    process.options.runtime.memoryStore = true;
    std::string error;
    ASSERT_TRUE(process.start("demo", error)) << error;
    Runtime& rt = *process.rt;
    // One frame is run before the picture is taken.
    rt.frame(1 / 60.f);
    std::string path = (dir / "demo.png").string();
    ASSERT_TRUE(frontend::saveSnapshot(rt, path, error)) << error;

    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    // demoTile (orange, canvas (0, 100)) and the hidden magenta tile at (0, -560).
    EXPECT_PRED3(near, surfacePixel(s, 330, 510), Rgb({230, 105, 0}), 2)
        << surfacePixel(s, 330, 510);
    EXPECT_PRED3(near, surfacePixel(s, 330, 1170), Rgb({18, 18, 23}), 2)
        << surfacePixel(s, 330, 1170);
    // The title's letters are there.
    EXPECT_GT(countNear(s, 60, 70, 600, 110, {255, 255, 255}), 1500);
    // IMG_Load hands over a surface that the caller must free; it is released here before the
    // pointer is reused for the second picture.
    SDL_FreeSurface(s);

    // Clicking the button shows the hidden tile.
    Object* button = rt.find("demoButton");
    // The button's position is in world units while the input takes screen ones, hence toScreen.
    // Press and release are split by a frame so that the runtime sees the button held down before
    // it is let go.
    rt.input().press(rt.input().toScreen(button->worldPosition()));
    rt.frame(1 / 60.f);
    rt.input().release();
    rt.frame(1 / 60.f);
    // Writes over the first picture, so the file has to be loaded again to see the change.
    ASSERT_TRUE(frontend::saveSnapshot(rt, path, error)) << error;
    s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_PRED3(near, surfacePixel(s, 330, 1170), Rgb({250, 66, 255}), 2)
        << surfacePixel(s, 330, 1170);
    SDL_FreeSurface(s);
    std::filesystem::remove_all(dir);
}

TEST(Snapshot, NeedsARunningScene) {
    Runtime::Options o;
    o.memoryStore = true;
    Runtime rt(o);
    std::string error;
    // No scene has been started on this runtime, so saving must fail with a message instead of
    // writing a picture.
    EXPECT_FALSE(frontend::saveSnapshot(rt, "/tmp/never.png", error));
    EXPECT_NE(error.find("no scene"), std::string::npos);
}

}  // namespace
