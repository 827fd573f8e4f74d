// A frame played over the last one repaints just the areas where the two lists differ, and the
// picture comes out as a whole repaint would: the table plays two frames onto one target (the
// second over the first) and onto a fresh one (the second alone), then compares every pixel and
// what was repainted.
#include "frontend/sdl/draw_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "frontend/sdl/software_target.h"

namespace {

constexpr int kW = 64, kH = 64;

// Two translucent textures: a 4 x 4 dot (drawn stretched or not) and a single pixel.
struct Textures {
    SDL_Texture* dot = nullptr;
    SDL_Texture* pixel = nullptr;
    explicit Textures(SDL_Renderer* r) {
        dot = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        pixel = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        uint32_t dots[16];
        for (int i = 0; i < 16; ++i) dots[i] = 0x80000000u | (i * 0x0F0B07u & 0xFFFFFFu);
        uint32_t one = 0xC0FF8000u;
        SDL_UpdateTexture(dot, nullptr, dots, 16);
        SDL_UpdateTexture(pixel, nullptr, &one, 4);
        SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(pixel, SDL_BLENDMODE_BLEND);
    }
    ~Textures() {
        SDL_DestroyTexture(dot);
        SDL_DestroyTexture(pixel);
    }
};

using Frame = std::function<void(frontend::DrawList&, Textures&, int second)>;

struct Case {
    const char* name;
    Frame frame;        // drawn with second = 0, then 1
    bool whole;         // the second frame is repainted whole
    int64_t maxPixels;  // at most this much repainted (when not whole)
};

void backdrop(frontend::DrawList& l) {
    l.fill({0, 0, kW, kH}, {20, 30, 40, 255}, SDL_BLENDMODE_NONE);
}

const Case kCases[] = {
    {"Unchanged",
     [](auto& l, auto& t, int) {
         backdrop(l), l.copy(t.dot, {8, 8, 4, 4}, 255);
     },
     false, 0},
    {"MovedDot",
     [](auto& l, auto& t, int s) {
         backdrop(l), l.copy(t.dot, {8 + 10 * s, 8, 4, 4}, 255);
     },
     false, 32},
    {"FadedFill",
     [](auto& l, auto&, int s) {
         backdrop(l),
             l.fill({10, 10, 20, 5}, {200, 0, 0, Uint8(100 + s * 50)}, SDL_BLENDMODE_BLEND);
     },
     false, 100},
    {"StretchedDotCutByAChange",
     [](auto& l, auto& t, int s) {
         backdrop(l), l.copy(t.dot, {4, 4, 30, 30}, 255);
         l.fill({20 + s, 20, 4, 4}, {0, 200, 0, 255}, SDL_BLENDMODE_NONE);
     },
     false, 30 * 30},
    {"StretchedPixelCutByAChange",
     [](auto& l, auto& t, int s) {
         backdrop(l), l.copy(t.pixel, {4, 4, 40, 40}, 200);
         l.fill({20 + s, 20, 3, 3}, {0, 0, 200, 255}, SDL_BLENDMODE_NONE);
     },
     false, 16},
    {"SwappedOrder",
     [](auto& l, auto& t, int s) {
         backdrop(l);
         SDL_Rect a{10, 10, 4, 4}, b{12, 12, 4, 4};
         l.copy(t.dot, s ? b : a, 255), l.copy(t.dot, s ? a : b, 255);
     },
     false, 6 * 6},
    // A block lifted over the others (drawn last now): repainted where it was and where it is.
    {"OneDrawnLaterNow",
     [](auto& l, auto& t, int s) {
         backdrop(l);
         const SDL_Rect a{8, 8, 4, 4}, b{30, 30, 4, 4}, c{40, 8, 4, 4};
         if (!s) l.copy(t.dot, a, 255);
         l.copy(t.dot, b, 255), l.copy(t.dot, c, 255);
         if (s) l.copy(t.dot, {9, 9, 4, 4}, 255), l.copy(t.dot, a, 255);
     },
     false, 5 * 5},
    // The same dot twice, then once: one of the two goes, and only its place is repainted.
    {"TwiceThenOnce",
     [](auto& l, auto& t, int s) {
         backdrop(l), l.copy(t.dot, {8, 8, 4, 4}, 128);
         if (!s) l.copy(t.dot, {8, 8, 4, 4}, 128);
         l.copy(t.dot, {40, 40, 4, 4}, 255);
     },
     false, 4 * 4},
    // Drawn at the same place, cut by another clip: told apart though alike in all else.
    {"SamePlaceOtherClip",
     [](auto& l, auto& t, int s) {
         backdrop(l);
         SDL_Rect clip{0, 0, 10 + s, 64};
         l.setClip(&clip), l.copy(t.dot, {8, 8, 4, 4}, 255), l.setClip(nullptr);
         l.copy(t.dot, {40, 40, 4, 4}, 255);
     },
     false, 3 * 4},
    {"MostOfTheTarget",
     [](auto& l, auto&, int s) {
         backdrop(l), l.fill({0, 0, kW, 50}, {Uint8(s * 90), 0, 0, 255}, SDL_BLENDMODE_NONE);
     },
     true, 0},
    {"ClippedChange",
     [](auto& l, auto& t, int s) {
         backdrop(l);
         SDL_Rect clip{0, 0, 20, 20};
         l.setClip(&clip), l.copy(t.dot, {18, 8 + s, 4, 4}, 255), l.setClip(nullptr);
     },
     false, 2 * 5},
};

class DrawListTest : public testing::TestWithParam<Case> {};

TEST_P(DrawListTest, RepaintsOnlyTheDifferenceAndMatchesAWholeRepaint) {
    frontend::SoftwareTarget over(kW, kH), fresh(kW, kH);
    Textures to(over.renderer()), tf(fresh.renderer());
    frontend::DrawList first, second, alone;
    first.begin(kW, kH), second.begin(kW, kH), alone.begin(kW, kH);
    GetParam().frame(first, to, 0);
    GetParam().frame(second, to, 1);
    GetParam().frame(alone, tf, 1);
    first.play(over.renderer(), nullptr);
    frontend::DrawList::Played p = second.play(over.renderer(), &first);
    alone.play(fresh.renderer(), nullptr);

    EXPECT_EQ(p.whole, GetParam().whole);
    if (!GetParam().whole) {
        EXPECT_LE(p.pixels, GetParam().maxPixels);
    }
    SDL_Surface* a = over.surface();
    SDL_Surface* b = fresh.surface();
    for (int y = 0; y < kH; ++y)
        ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                              static_cast<uint8_t*>(b->pixels) + y * b->pitch, kW * 4),
                  0)
            << "row " << y;
}

INSTANTIATE_TEST_SUITE_P(Frames, DrawListTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
