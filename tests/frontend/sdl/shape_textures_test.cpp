// The shape texture table gives back the very texture it made for a shape as long as the shape
// goes on being drawn, however many others come and go around it, and lets go of those left
// unused for its keep time.
#include "frontend/sdl/shape_textures.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "frontend/sdl/software_target.h"

namespace {

using frontend::ShapeTextures;

// A disc of its own for every number: sizes and colours both vary, so keys spread over the table.
SDL_Texture* shape(ShapeTextures& t, int i) {
    return t.disc(2 + i % 37, {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i / 3), 90, 255});
}

}  // namespace

TEST(ShapeTextures, KeepsWhatIsDrawnAndDropsWhatIsNot) {
    frontend::SoftwareTarget target(8, 8, frontend::SoftwareTarget::kWindowFormat);
    ASSERT_TRUE(target.valid());
    ShapeTextures textures(target.renderer());
    // Shapes 0..599 in the first frame; from then on only the even ones, so the odd ones, spread
    // among them in the table, expire together after the keep time.
    std::map<int, SDL_Texture*> made;
    for (int i = 0; i < 600; ++i) made[i] = shape(textures, i);
    textures.endFrame();
    EXPECT_EQ(textures.size(), 600u);
    EXPECT_EQ(textures.made(), 600);
    for (uint64_t frame = 1; frame <= ShapeTextures::kKeepFrames + 2; ++frame) {
        for (int i = 0; i < 600; i += 2) ASSERT_EQ(shape(textures, i), made[i]) << i;
        textures.endFrame();
    }
    EXPECT_EQ(textures.size(), 300u);
    EXPECT_EQ(textures.made(), 600);
    // The kept ones are still found where they were; a dropped one is made anew.
    for (int i = 0; i < 600; i += 2) ASSERT_EQ(shape(textures, i), made[i]) << i;
    EXPECT_EQ(textures.made(), 600);
    shape(textures, 1);
    EXPECT_EQ(textures.made(), 601);
    EXPECT_EQ(textures.size(), 301u);
}

TEST(ShapeTextures, GlowKeepsTheCoverageItWasMadeFrom) {
    frontend::SoftwareTarget target(8, 8, frontend::SoftwareTarget::kWindowFormat);
    ASSERT_TRUE(target.valid());
    ShapeTextures textures(target.renderer());
    const frontend::Mask* mask = nullptr;
    SDL_Texture* glow = textures.glow(30, {255, 200, 40, 255}, 12, 8, &mask);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->a, frontend::glowMask(30, 12, 8).a);
    // Asked again, the same texture and the same coverage.
    const frontend::Mask* again = nullptr;
    EXPECT_EQ(textures.glow(30, {255, 200, 40, 255}, 12, 8, &again), glow);
    EXPECT_EQ(again, mask);
}

// For a target the draw list writes glows to itself: the coverage alone, and a texture only
// once one is asked for, made from that same coverage.
TEST(ShapeTextures, GlowForAHandWrittenTargetMakesNoTextureUntilAsked) {
    frontend::SoftwareTarget target(8, 8, frontend::SoftwareTarget::kWindowFormat);
    ASSERT_TRUE(target.valid());
    ShapeTextures textures(target.renderer());
    const ShapeTextures::Glow bare = textures.glowFor(24, {40, 200, 255, 255}, 0, 0, true);
    EXPECT_EQ(bare.texture, nullptr);
    ASSERT_NE(bare.mask, nullptr);
    EXPECT_EQ(bare.mask->a, frontend::glowMask(24).a);
    EXPECT_NE(bare.id & ShapeTextures::kCoverageIds, 0u);
    EXPECT_EQ(textures.made(), 0);
    EXPECT_EQ(textures.glowFor(24, {40, 200, 255, 255}, 0, 0, true).id, bare.id);
    // Another glow's coverage has another number.
    EXPECT_NE(textures.glowFor(26, {40, 200, 255, 255}, 0, 0, true).id, bare.id);
    const frontend::Mask* mask = nullptr;
    EXPECT_NE(textures.glow(24, {40, 200, 255, 255}, &mask), nullptr);
    EXPECT_EQ(mask, bare.mask);
    EXPECT_EQ(textures.made(), 1);
}
