#include "frontend/sdl/shape_textures.h"

#include <gtest/gtest.h>

#include "frontend/sdl/software_target.h"

using frontend::ShapeTextures;

namespace {

constexpr SDL_Color kGold{255, 200, 60, 255};
constexpr int kGlow = 124;  // a merge's glow at 450x800: 60 KB a texture
constexpr size_t kGlowBytes = size_t{kGlow} * kGlow * 4;
constexpr size_t kSpare = 450 * 800;  // what the window's painter leaves spare at 450x800

class ShapeTexturesTest : public ::testing::Test {
  protected:
    ShapeTexturesTest() : target(64, 64), shapes(target.renderer()) {}
    frontend::SoftwareTarget target;
    ShapeTextures shapes;
};

// A glow round a number that grows a pixel a frame, as a merged block's does: one texture a
// frame that is not asked for again.
TEST_F(ShapeTexturesTest, LargeTexturesLeftUnusedDoNotPileUpForTheWholeKeep) {
    SDL_Texture* steady = shapes.corner(12, ShapeTextures::Corner::TopLeft, kGold);
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(shapes.corner(12, ShapeTextures::Corner::TopLeft, kGold), steady) << frame;
        ASSERT_NE(shapes.glow(kGlow, kGold, 20 + frame, 30), nullptr);
        shapes.endFrame(kSpare);
        // The corner, this frame's glow and no more unused ones than the spare bytes hold.
        ASSERT_LE(shapes.size(), 2 + kSpare / kGlowBytes) << frame;
    }
    EXPECT_EQ(shapes.made(), 61);
}

TEST_F(ShapeTexturesTest, SmallTexturesLeftUnusedAreKeptTheirWholeKeep) {
    for (int r = 1; r <= 8; ++r) shapes.corner(r, ShapeTextures::Corner::TopLeft, kGold);
    shapes.endFrame(kSpare);
    for (uint64_t frame = 0; frame < ShapeTextures::kKeepFrames; ++frame) shapes.endFrame(kSpare);
    EXPECT_EQ(shapes.size(), 8u);
    shapes.endFrame(kSpare);
    EXPECT_EQ(shapes.size(), 0u);
}

// Of the unused ones the longest unused go first: the glow of a frame ago is still there.
TEST_F(ShapeTexturesTest, TheLongestUnusedGoFirst) {
    SDL_Texture* last = nullptr;
    for (int frame = 0; frame < 20; ++frame) {
        last = shapes.glow(kGlow, kGold, 20 + frame, 30);
        shapes.endFrame(kSpare);
    }
    const int made = shapes.made();
    EXPECT_EQ(shapes.glow(kGlow, kGold, 20 + 19, 30), last);
    EXPECT_EQ(shapes.made(), made);
    shapes.glow(kGlow, kGold, 20, 30);  // the first one, long since dropped
    EXPECT_EQ(shapes.made(), made + 1);
}

}  // namespace
