// The shape texture table gives back the very texture it made for a shape as long as the shape
// goes on being drawn, however many others come and go around it, and lets go of those left
// unused for its keep time.
#include "frontend/sdl/shape_textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "frontend/sdl/software_target.h"

namespace {

using frontend::ShapeTextures;

constexpr size_t kNoLimit = SIZE_MAX;  // unused textures go only after their keep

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
    textures.endFrame(kNoLimit);
    EXPECT_EQ(textures.size(), 600u);
    EXPECT_EQ(textures.made(), 600);
    // Each texture destroyed is told (the draw list forgets what it kept of it).
    std::vector<SDL_Texture*> dropped;
    for (uint64_t frame = 1; frame <= ShapeTextures::kKeepFrames + 2; ++frame) {
        for (int i = 0; i < 600; i += 2) ASSERT_EQ(shape(textures, i), made[i]) << i;
        textures.endFrame(kNoLimit, &dropped);
    }
    EXPECT_EQ(textures.size(), 300u);
    std::vector<SDL_Texture*> odd;
    for (int i = 1; i < 600; i += 2) odd.push_back(made[i]);
    std::sort(odd.begin(), odd.end());
    std::sort(dropped.begin(), dropped.end());
    EXPECT_EQ(dropped, odd);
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

// Of the unused, the big ones do not wait out their keep.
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

// The same for a target that glows are added to by hand: their coverage alone counts.
TEST_F(ShapeTexturesTest, CoverageLeftUnusedDoesNotPileUpEither) {
    constexpr size_t kCoverageBytes = size_t{kGlow} * kGlow;
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_NE(shapes.glowFor(kGlow, kGold, 20 + frame, 30, true).mask, nullptr);
        shapes.endFrame(kSpare);
        ASSERT_LE(shapes.size(), 1 + kSpare / kCoverageBytes) << frame;
    }
    EXPECT_EQ(shapes.made(), 0);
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

// A rounded rectangle's corners are those of its own radius and colour, frame after frame,
// however many others are asked for in between (they share the frame's memo), each with a
// number of its own for the draw list; one made again after it expired has a new number.
TEST(ShapeTextures, CornersAreThoseOfTheirRadiusAndColour) {
    frontend::SoftwareTarget target(8, 8, frontend::SoftwareTarget::kWindowFormat);
    ASSERT_TRUE(target.valid());
    ShapeTextures shapes(target.renderer());
    auto colour = [](int i) {
        return SDL_Color{static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                         static_cast<uint8_t>(i), 255};
    };
    constexpr int kShapes = 200;
    std::map<SDL_Texture*, uint64_t> numbers;
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < kShapes; ++i) {
            const int r = 1 + i % 9;
            const ShapeTextures::Corners& got = shapes.corners(r, colour(i));
            for (int c = 0; c < 4; ++c) {
                const ShapeTextures::Known k = got[c];
                ASSERT_EQ(k.texture, shapes.corner(r, ShapeTextures::Corner(c), colour(i))) << i;
                ASSERT_EQ(k.w, r);
                ASSERT_EQ(k.h, r);
                auto [at, isNew] = numbers.emplace(k.texture, k.id);
                ASSERT_EQ(isNew, frame == 0) << i;
                ASSERT_EQ(at->second, k.id) << i;
            }
        }
        shapes.endFrame(kNoLimit);
    }
    std::vector<uint64_t> ids;
    for (const auto& [texture, id] : numbers) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "numbers are shared";

    const uint64_t before = shapes.corners(1, colour(0))[0].id;
    for (uint64_t frame = 0; frame <= ShapeTextures::kKeepFrames + 1; ++frame)
        shapes.endFrame(kNoLimit);
    EXPECT_EQ(shapes.size(), 0u);
    EXPECT_NE(shapes.corners(1, colour(0))[0].id, before);

    // Bands: one for widths that round alike, another for a wider one.
    EXPECT_EQ(shapes.bandFor(colour(1), 10).texture, shapes.bandFor(colour(1), 20).texture);
    EXPECT_NE(shapes.bandFor(colour(1), 40).texture, shapes.bandFor(colour(1), 20).texture);
    EXPECT_NE(shapes.bandFor(colour(2), 20).texture, shapes.bandFor(colour(1), 20).texture);
}
