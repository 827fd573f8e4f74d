// Every label reads at the window's default size and at its smallest: its ink (the tallest
// glyph of its text as drawn) is at least 11 pixels tall at 450 × 800 and 7 at the smallest
// window; and like labels of a row are drawn at one size, none shrunk apart from its neighbours.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/sdl/painter.h"
#include "frontend/sdl/software_target.h"
#include "frontend/sdl/window.h"
#include "game/gamescreen/panel_fixture.h"

namespace {

using panel_test::PanelFixture;

// One way to bring a screen up. The test starts `scene`, takes the game-over, the milestone or the
// plain opening (`gameOver` wins if both flags are set), plays `taps`, and last switches the help
// overlay on.
struct Screen {
    const char* name;
    const char* scene;
    std::vector<std::string> taps;  // how it is reached
    bool help = false;
    bool gameOver = false;
    bool milestone = false;
};

// A window size in pixels, with the least ink height that each label drawn at that size must
// reach.
struct Size {
    const char* name;
    int w, h, minInk;
};

struct Case {
    Screen screen;
    Size size;
};

// The rows whose labels must share one size, wherever they show.
const std::vector<std::vector<std::string>> kRows = {
    {"settingsBText", "leaderboardBText", "exitBText"},
    {"musicOnOffBCaption", "soundOnOffBCaption", "reducedMotionBCaption", "fullscreenBCaption"},
    {"musicOnOffBState", "soundOnOffBState", "reducedMotionBState", "fullscreenBState"},
    {"puanCaption", "nextCaption"},
    {"homeBText", "againBText"},
    {"claimBCaption", "claimx3BCaption"},
    {"leaderboardHeadRank", "leaderboardHeadName", "leaderboardHeadScore"},
};

// Only the parameter interface is added here, as PanelFixture already brings the gtest base class
// and a second one would make it ambiguous.
class CaptionSizeTest : public PanelFixture, public ::testing::WithParamInterface<Case> {
  protected:
    // The view size has to be set before the test body starts the process, so that the game and
    // the painter work with the same window.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        viewWidth = static_cast<float>(GetParam().size.w);
        viewHeight = static_cast<float>(GetParam().size.h);
    }
    // The ink height of `text` at `px`: from the top of its tallest glyph to the bottom of its
    // lowest.
    int inkHeight(const std::string& text, int px) {
        // The reference is to the map's own slot, so opening a font also stores it and each size
        // is opened once. The stream reads the bytes held by `font` without copying them, so those
        // must outlive the opened fonts. A font that fails to open gives 0, which fails the ink
        // check.
        TTF_Font*& f = fonts[px];
        if (!f)
            f = TTF_OpenFontRW(
                SDL_RWFromConstMem(font.bytes->data(), static_cast<int>(font.bytes->size())), 1,
                px);
        if (!f) return 0;
        // The limits start crossed, so the first measured glyph sets both, and a text with no
        // measurable glyph ends as 0. Heights count from the baseline: glyphs reaching from 0 to
        // 11 and from -3 to 8 give 11 - (-3) = 14.
        int top = -1000, bottom = 1000;
        for (size_t i = 0; i < text.size();) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            uint32_t cp = c;
            // The first byte of a UTF-8 character tells its length, and the mask keeps that byte's
            // own bits: for 0xC3 0x9C, n is 2, 0xC3 & 0x1F is 3, and 3 << 6 | 0x1C is 0xDC, the
            // letter Ü. The inner loop also stops at the end of the text, so a character cut short
            // is not read past it.
            int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (n > 1) {
                cp = c & (0xFF >> (n + 1));
                for (int k = 1; k < n && i + k < text.size(); ++k)
                    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
            i += static_cast<size_t>(n);
            int minx, maxx, miny, maxy, adv;
            if (cp == ' ' || !TTF_GlyphIsProvided32(f, cp) ||
                TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &adv) != 0)
                continue;
            top = std::max(top, maxy);
            bottom = std::min(bottom, miny);
        }
        return top > bottom ? top - bottom : 0;
    }
    // Fonts are closed while SDL_ttf is still up, and the base class is torn down last.
    void TearDown() override {
        for (auto& [px, f] : fonts)
            if (f) TTF_CloseFont(f);
        TTF_Quit();
        PanelFixture::TearDown();
    }

    // Loaded by a lambda that returns a value, where ASSERT_TRUE would not compile; hence the
    // EXPECT_TRUE.
    frontend::FontFile font = [] {
        frontend::FontFile f;
        std::string error;
        EXPECT_TRUE(frontend::loadFont("", f, error)) << error;
        return f;
    }();
    std::map<int, TTF_Font*> fonts;
};

TEST_P(CaptionSizeTest, EveryLabelReadsAndRowsShareOneSize) {
    const Case& c = GetParam();
    startProcess(c.screen.scene);
    if (c.screen.gameOver)
        startGameOver();
    else if (c.screen.milestone)
        startMilestone();
    else
        begin({0, 0});
    frames(3);
    taps(c.screen.taps);
    if (c.screen.help) rt->find("helpOverlay")->setActive(true);
    frames(3);

    frontend::SoftwareTarget target(c.size.w, c.size.h);
    frontend::Painter painter(target.renderer(), font, nullptr, target.format());
    ASSERT_TRUE(painter.text().valid());
    painter.draw(*rt->root(), frontend::View::fit(c.size.w, c.size.h), c.size.w, c.size.h);

    std::map<std::string, int> sizes;
    int checked = 0;
    for (const frontend::Painter::DrawnLabel& l : painter.labels()) {
        const std::string& text = l.object->text()->text;
        // Kept by object name for the row check below; if two drawn labels share a name, the later
        // one's size stays.
        sizes[l.object->name()] = l.px;
        const int ink = inkHeight(text, l.px);
        ++checked;
        EXPECT_GE(ink, c.size.minInk) << "\"" << text << "\" (" << l.object->name() << ") is "
                                      << ink << " px tall, drawn at " << l.px << " px";
    }
    // Guards against a pass with hardly anything drawn, when the loop above would have had nothing
    // to fail on.
    EXPECT_GT(checked, 5);
    for (const std::vector<std::string>& row : kRows) {
        int first = 0;
        std::string firstName;
        for (const std::string& name : row) {
            auto it = sizes.find(name);
            // A label this screen does not show is skipped, and the first one found sets the size
            // for the rest. A row with one label showing, or none, therefore passes.
            if (it == sizes.end()) continue;
            if (!first) {
                first = it->second;
                firstName = name;
            }
            EXPECT_EQ(it->second, first) << name << " and " << firstName << " differ in size";
        }
    }
}

// The flags after the taps are help, game over and milestone, in that order.
const Screen kScreens[] = {
    {"Main", "Ana_Ekran", {}},
    {"Settings", "Ana_Ekran", {"settingsB"}},
    {"MainHelp", "Ana_Ekran", {}, true},
    {"Exit", "Ana_Ekran", {"exitB"}},
    {"Game", "Oyun_Ekrani", {}},
    {"Pause", "Oyun_Ekrani", {"pauseB"}},
    {"GameHelp", "Oyun_Ekrani", {}, true},
    {"GameOver", "Oyun_Ekrani", {}, false, true},
    {"Leaderboard", "Ana_Ekran", {"leaderboardB"}},
    {"Milestone", "Oyun_Ekrani", {}, false, false, true},
};
const Size kSizes[] = {{"Default", 450, 800, 11},
                       {"Smallest", frontend::kMinWindowWidth, frontend::kMinWindowHeight, 7}};

// Pairs each screen with each size: ten screens and two sizes make twenty cases, named like
// PauseSmallest.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (const Screen& s : kScreens)
        for (const Size& z : kSizes) out.push_back({s, z});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, CaptionSizeTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             return std::string(info.param.screen.name) + info.param.size.name;
                         });

}  // namespace
