#include "frontend/sdl/app_icon.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/sdl/pixels.h"
#include "support/temp_folder.h"

namespace {

// The "2" block's colour, as the ladder has it, and its lip, as the painter shades it.
constexpr Rgb kTile{250, 66, 255};
constexpr Rgb kLip{170, 44, 173};

int alphaOf(uint32_t argb) {
    return static_cast<int>(argb >> 24);
}

class AppIcon : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(frontend::loadFont("", font, error)) << error;
        ASSERT_TRUE(frontend::drawAppIcon(size, font, pixels, error)) << error;
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size) * size);
    }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * size + x]; }
    // A place on the icon's square as a fraction of its side.
    uint32_t atFraction(float fx, float fy) const {
        return at(static_cast<int>(fx * size), static_cast<int>(fy * size));
    }

    int size = GetParam();
    frontend::FontFile font;
    std::vector<uint32_t> pixels;
};

TEST_P(AppIcon, TheBlockStandsOnATransparentSquare) {
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(alphaOf(at(x, y)), 0) << x << "," << y;
    // The margin beside the block's middle is empty too.
    EXPECT_EQ(alphaOf(at(1, size / 2)), 0);
    EXPECT_EQ(alphaOf(at(size / 2, 1)), 0);
}

TEST_P(AppIcon, TheFaceHasTheBlocksColourAndTheLipItsShade) {
    uint32_t face = atFraction(0.5f, 0.2f);
    EXPECT_EQ(alphaOf(face), 255);
    EXPECT_TRUE(near(rgbOf(face), kTile)) << rgbOf(face);
    // The block ends 6/128 of the side above the bottom; its lip is the last 5.5 % of it.
    int lipY = static_cast<int>(std::lround(size * 122.0 / 128)) - 2;
    uint32_t lip = at(size / 2, lipY);
    EXPECT_EQ(alphaOf(lip), 255);
    EXPECT_TRUE(near(rgbOf(lip), kLip)) << rgbOf(lip);
}

TEST_P(AppIcon, TheLabelIsWhiteInTheMiddle) {
    int white = 0, outside = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool isWhite = alphaOf(at(x, y)) == 255 && near(rgbOf(at(x, y)), {255, 255, 255}, 8);
            bool middle = std::abs(x - size / 2) < size / 4 && std::abs(y - size / 2) < size / 4;
            if (isWhite) ++(middle ? white : outside);
        }
    // A "2" of font 50 in a 116-unit block covers some 3 % of the square.
    EXPECT_GT(white, size * size / 100);
    EXPECT_EQ(outside, 0);
}

// The rounded corners' soft edge keeps the block's colour and fades only in alpha: drawn over
// black alone it would darken into a rim.
TEST_P(AppIcon, SoftEdgesKeepTheColourAndFadeInAlpha) {
    int soft = 0;
    for (int y = 0; y < size / 4; ++y)
        for (int x = 0; x < size / 4; ++x) {
            uint32_t p = at(x, y);
            if (alphaOf(p) < 64 || alphaOf(p) > 192) continue;
            ++soft;
            EXPECT_TRUE(near(rgbOf(p), kTile, 12)) << x << "," << y << ": " << rgbOf(p);
        }
    EXPECT_GT(soft, 0);
}

TEST_P(AppIcon, SavesAsAPngOfItsSizeWithAlpha) {
    test_support::TempFolder temp{"upmerge-app-icon"};
    std::string path = (temp / "icon.png").string(), error;
    ASSERT_TRUE(frontend::saveAppIcon(size, path, error)) << error;
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, size);
    EXPECT_EQ(s->h, size);
    EXPECT_NE(s->format->Amask, 0u);
    SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AppIcon, ::testing::Values(48, 256),
                         [](const auto& info) { return "Px" + std::to_string(info.param); });

}  // namespace
