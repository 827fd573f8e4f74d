// Names are drawn as they are read: Arabic letters joined and in their order from the right, a
// right-to-left run inside a left-to-right line kept as one piece, and letters the label font
// has not (Chinese, emoji) drawn by a font that has them, not as empty boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "frontend/sdl/font_file.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/software_target.h"

namespace {

using engine::Object;

class ShapedTextTest : public ::testing::Test {
  protected:
    // Draws `text` white on black, canvas-sized at one unit a pixel; returns which columns and
    // rows hold ink.
    void draw(const std::string& text) {
        root = Object::create("root");
        Object& bg = root->createChild("bg");
        bg.addImage() = {{0, 0, 0, 1}, {720, 1280}, engine::Shape::Rect, "", false};
        Object& l = root->createChild("label");
        l.addText() = {text, 120, {1, 1, 1, 1}, engine::Align::Center, {700, 200}};
        painter.draw(*root, frontend::View{0, 0, 720, 1280}, 720, 1280);
        columns.assign(720, 0);
        for (int y = 540; y < 740; ++y)
            for (int x = 0; x < 720; ++x)
                if (((target.pixel(x, y) >> 8) & 0xFF) > 128) ++columns[static_cast<size_t>(x)];
    }
    // The ink's first and last column, and the columns of blank between them.
    int first() const {
        for (int x = 0; x < 720; ++x)
            if (columns[static_cast<size_t>(x)]) return x;
        return -1;
    }
    int last() const {
        for (int x = 719; x >= 0; --x)
            if (columns[static_cast<size_t>(x)]) return x;
        return -1;
    }
    int gaps() const {
        int n = 0;
        for (int x = first(); x < last(); ++x) n += columns[static_cast<size_t>(x)] == 0;
        return n;
    }
    // The column of the tallest stroke.
    int tallest() const {
        int best = 0;
        for (int x = 0; x < 720; ++x)
            if (columns[static_cast<size_t>(x)] > columns[static_cast<size_t>(best)]) best = x;
        return best;
    }

    frontend::SoftwareTarget target{720, 1280};
    frontend::Painter painter{target.renderer(), [] {
                                  frontend::FontFile f;
                                  std::string error;
                                  EXPECT_TRUE(frontend::loadFont("", f, error)) << error;
                                  return f;
                              }()};
    std::shared_ptr<Object> root;
    std::vector<int> columns;
    // Every ink column's height, for telling two drawings apart.
    std::vector<int> ink(const std::string& text) {
        draw(text);
        return columns;
    }
};

TEST_F(ShapedTextTest, ArabicReadsFromTheRight) {
    // Alef (a tall stroke) then beh: read from the right, the alef is on the right.
    draw("\u0627\u0628");
    ASSERT_GE(first(), 0);
    EXPECT_GT(tallest(), (first() + last()) / 2) << "alef drawn on the left: the word is reversed";
}

TEST_F(ShapedTextTest, ArabicLettersJoin) {
    // Beh, beh, beh: joined they are one stroke along the baseline, no blank column in it.
    draw("\u0628\u0628\u0628");
    ASSERT_GE(first(), 0);
    EXPECT_EQ(gaps(), 0) << "the letters stand apart, unjoined";
}

// Two letters the label font has not: drawn as its empty box, both would look the same.
struct Missing {
    const char* name;
    const char* a;
    const char* b;
};
void PrintTo(const Missing& m, std::ostream* os) {
    *os << m.name;
}
class FallbackFonts : public ShapedTextTest, public ::testing::WithParamInterface<Missing> {};

TEST_P(FallbackFonts, DrawLettersTheLabelFontHasNot) {
    if (frontend::fallbackFontPaths().size() < 2)
        GTEST_SKIP() << "fonts-wqy-zenhei and fonts-symbola are not installed";
    const std::vector<int> a = ink(GetParam().a), b = ink(GetParam().b);
    ASSERT_GE(first(), 0);
    EXPECT_NE(a, b) << "both drawn alike: the label font's empty box";
}

INSTANTIATE_TEST_SUITE_P(Scripts, FallbackFonts,
                         ::testing::Values(Missing{"Chinese", "\u540d", "\u524d"},
                                           Missing{"Japanese", "\u3042", "\u30ab"},
                                           Missing{"Emoji", "\U0001F680", "\U0001F34E"},
                                           Missing{"AmongLatin", "Li \u540d", "Li \u524d"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
