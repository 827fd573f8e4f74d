// A glow's additive copy written straight into the target comes out exactly as SDL's own blit of
// the same texture: the table plays one list twice, onto two targets that hold the same varied
// picture, once letting the list write its additive copies itself and once through SDL, and
// compares every pixel's colour. Textures are what ShapeTextures makes for glows.
#include <gtest/gtest.h>

#include <string>

#include "frontend/sdl/draw_list.h"
#include "frontend/sdl/mask.h"
#include "frontend/sdl/shape_textures.h"
#include "frontend/sdl/software_target.h"

namespace {

constexpr int kW = 96, kH = 80;

struct Case {
    const char* name;
    SDL_Color rgb;
    uint8_t alpha;
    int diameter, holeW, holeH;
    SDL_Rect dst;   // where the glow goes (dst.w, dst.h are the diameter)
    SDL_Rect clip;  // the list's clip while it is added
};

const Case kCases[] = {
    {"WholeOpaque", {255, 220, 90, 255}, 255, 40, 0, 0, {10, 10, 40, 40}, {0, 0, kW, kH}},
    {"FadedPurple", {190, 60, 255, 255}, 128, 64, 0, 0, {20, 4, 64, 64}, {0, 0, kW, kH}},
    {"FaintWithHole", {80, 255, 160, 255}, 17, 60, 30, 18, {-8, 12, 60, 60}, {0, 0, kW, kH}},
    {"HoleAlmostOpaque", {255, 255, 255, 255}, 254, 50, 24, 20, {40, 20, 50, 50}, {0, 0, kW, kH}},
    {"CutByClip", {255, 120, 40, 255}, 200, 70, 20, 10, {30, 30, 70, 70}, {35, 28, 30, 40}},
    {"OffTheEdge", {30, 200, 255, 255}, 90, 48, 0, 0, {70, 60, 48, 48}, {0, 0, kW, kH}},
    {"OneAlpha", {255, 255, 255, 255}, 1, 40, 0, 0, {0, 0, 40, 40}, {0, 0, kW, kH}},
};

class AdditiveCopy : public ::testing::TestWithParam<Case> {};

// Every byte a different mix, bright areas too, so saturation and the low bits both show.
uint32_t backdropAt(int x, int y) {
    return static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
           static_cast<uint32_t>((x * 5 + y * 29 + 128) & 0xFF) << 8 |
           static_cast<uint32_t>((x * y * 3) & 0xFF);
}

void paintBackdrop(frontend::SoftwareTarget& t) {
    SDL_Surface* s = t.surface();
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < kW; ++x) row[x] = backdropAt(x, y);
    }
}

}  // namespace

TEST_P(AdditiveCopy, WritesWhatSdlWouldBlit) {
    const Case& c = GetParam();
    if (!frontend::DrawList::addsLikeSdl())
        GTEST_SKIP()
            << "another SDL than the one the hand-written glows match: the window uses SDL's";
    frontend::SoftwareTarget byHand(kW, kH, frontend::SoftwareTarget::kWindowFormat);
    frontend::SoftwareTarget bySdl(kW, kH, frontend::SoftwareTarget::kWindowFormat);
    ASSERT_TRUE(byHand.valid() && bySdl.valid());
    paintBackdrop(byHand);
    paintBackdrop(bySdl);
    auto play = [&](frontend::SoftwareTarget& t, bool direct) {
        frontend::ShapeTextures shapes(t.renderer(),
                                       frontend::TextureFormats::of(t.renderer(), t.format()));
        const frontend::Mask* mask = nullptr;
        SDL_Texture* glow = shapes.glow(c.diameter, c.rgb, c.holeW, c.holeH, &mask);
        ASSERT_NE(glow, nullptr);
        ASSERT_NE(mask, nullptr);
        frontend::DrawList list;
        list.begin(kW, kH);
        list.setClip(&c.clip);
        list.additive(glow, mask->a.data(), c.rgb, c.dst, c.alpha);
        list.play(t.renderer(), nullptr, direct ? t.surface() : nullptr);
    };
    play(byHand, true);
    play(bySdl, false);
    int lit = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t hand = byHand.pixel(x, y) & 0xFFFFFF, sdl = bySdl.pixel(x, y) & 0xFFFFFF;
            ASSERT_EQ(hand, sdl) << "at " << x << "," << y;
            lit += hand != backdropAt(x, y);
        }
    // The glow did show, but for one faded so far that it adds nothing anywhere.
    if (c.alpha > 1)
        EXPECT_GT(lit, 100);
    else
        EXPECT_EQ(lit, 0);
}

INSTANTIATE_TEST_SUITE_P(Glows, AdditiveCopy, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
