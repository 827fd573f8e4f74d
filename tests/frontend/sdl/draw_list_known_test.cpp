// The draw list keeps what SDL says of each texture from frame to frame. A texture destroyed and
// forgotten must not be taken for the one made after it at the same address: that one is a new
// picture, and where it is drawn is repainted.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/sdl/draw_list.h"
#include "frontend/sdl/software_target.h"

namespace {

constexpr int kW = 40, kH = 30;
constexpr SDL_Rect kSpot{8, 6, 16, 12};

SDL_Texture* solid(SDL_Renderer* r, uint32_t format, uint32_t colour) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, kSpot.w, kSpot.h);
    if (!t) return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(kSpot.w) * kSpot.h, colour);
    SDL_UpdateTexture(t, nullptr, pixels.data(), kSpot.w * 4);
    return t;
}

}  // namespace

TEST(DrawListKnown, ATextureMadeWhereAForgottenOneWasIsRepainted) {
    frontend::SoftwareTarget target(kW, kH, frontend::SoftwareTarget::kWindowFormat);
    ASSERT_TRUE(target.valid());
    SDL_Renderer* r = target.renderer();
    const uint32_t format = target.format();
    frontend::DrawList lists[2];
    auto frame = [&](int n, SDL_Texture* t) {
        frontend::DrawList& list = lists[n % 2];
        list.begin(kW, kH);
        list.copy(t, kSpot, 255);
        list.play(r, n == 0 ? nullptr : &lists[1 - n % 2]);
        SDL_RenderFlush(r);
    };
    SDL_Texture* red = solid(r, format, 0xFFFF0000);
    ASSERT_NE(red, nullptr);
    frame(0, red);
    frame(1, red);
    ASSERT_EQ(target.pixel(kSpot.x, kSpot.y) & 0xFFFFFF, 0xFF0000u);
    // The end of a frame: the red one goes and a blue one is made at its address, which the
    // list tells from the red one only by the number it gives every new texture. Played out
    // here on the same SDL texture, as the allocator cannot be made to hand back that address:
    // its pixels turned blue and its number cleared, as a new texture's is.
    for (frontend::DrawList& l : lists) l.forget(red);
    SDL_Texture* blue = red;
    std::vector<uint32_t> pixels(static_cast<size_t>(kSpot.w) * kSpot.h, 0xFF0000FF);
    ASSERT_EQ(SDL_UpdateTexture(blue, nullptr, pixels.data(), kSpot.w * 4), 0);
    SDL_SetTextureUserData(blue, nullptr);
    frame(2, blue);
    EXPECT_EQ(target.pixel(kSpot.x, kSpot.y) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target.pixel(kSpot.x + kSpot.w - 1, kSpot.y + kSpot.h - 1) & 0xFFFFFF, 0x0000FFu);
    SDL_DestroyTexture(blue);
}
