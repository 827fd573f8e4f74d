#include "frontend/sdl/font_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The folder the machine's DejaVu fonts are in (fonts-dejavu-core), found the usual way.
fs::path systemFontFolder() {
    frontend::FontFile f;
    std::string error;
    return frontend::loadFont("", f, error) ? fs::path(f.path).parent_path() : fs::path();
}

struct FontconfigCase {
    const char* name;
    std::vector<const char*> files;  // copied from the system's DejaVu folder
    const char* found;               // the copy fontconfig should answer, or "" for none
};

// Fontconfig pointed at a font folder of the test's own, as on a system that keeps its fonts
// where none of the usual paths look. FONTCONFIG_FILE is read each time a configuration loads.
class FontconfigLookup : public ::testing::TestWithParam<FontconfigCase> {
  protected:
    void SetUp() override {
        source = systemFontFolder();
        ASSERT_FALSE(source.empty()) << "no DejaVu font on this machine (scripts/setup)";
        fs::create_directories(temp / "fonts/elsewhere");
        std::ofstream(temp / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
            << "<fontconfig>\n  <dir>" << (temp / "fonts").string() << "</dir>\n"
            << "  <cachedir>" << (temp / "cache").string() << "</cachedir>\n</fontconfig>\n";
        if (const char* was = std::getenv("FONTCONFIG_FILE")) before = was;
        ::setenv("FONTCONFIG_FILE", (temp / "fonts.conf").c_str(), 1);
    }
    void TearDown() override {
        if (before)
            ::setenv("FONTCONFIG_FILE", before->c_str(), 1);
        else
            ::unsetenv("FONTCONFIG_FILE");
    }
    // The copy of a system font, under a name no usual path looks for.
    fs::path copyOf(const std::string& file) { return temp / "fonts/elsewhere" / ("x-" + file); }

    test_support::TempFolder temp{"upmerge-fontconfig"};
    fs::path source;
    std::optional<std::string> before;
};

TEST_P(FontconfigLookup, FindsDejaVuSansBoldAndNothingElse) {
    const FontconfigCase& c = GetParam();
    for (const char* file : c.files) fs::copy_file(source / file, copyOf(file));
    std::string expected = *c.found ? copyOf(c.found).string() : "";
    EXPECT_EQ(frontend::fontconfigFont(), expected);

    // After the usual places, none of which has it here.
    frontend::FontFile font;
    std::string error;
    bool loaded = frontend::loadFont("", font, error, {(temp / "nowhere/DejaVuSans-Bold.ttf")});
    EXPECT_EQ(loaded, *c.found != '\0') << error;
    if (loaded) {
        EXPECT_EQ(font.path, expected);
        EXPECT_EQ(font.bytes->size(), fs::file_size(source / c.found));
    } else {
        EXPECT_NE(error.find("through fontconfig"), std::string::npos) << error;
    }

    // A usual place that has the font comes first, whatever fontconfig knows.
    fs::path usual = source / "DejaVuSans-Bold.ttf";
    ASSERT_TRUE(frontend::loadFont("", font, error, {usual.string()})) << error;
    EXPECT_EQ(font.path, usual.string());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontconfigLookup,
    ::testing::Values(FontconfigCase{"BoldAmongOthers",
                                     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                      "DejaVuSerif-Bold.ttf"},
                                     "DejaVuSans-Bold.ttf"},
                      // Fontconfig always answers its nearest font; a regular weight or another
                      // family is not taken for the game's.
                      FontconfigCase{"OnlyTheRegularWeight", {"DejaVuSans.ttf"}, ""},
                      FontconfigCase{"OnlyAnotherFamily", {"DejaVuSerif-Bold.ttf"}, ""},
                      FontconfigCase{"NoFontsAtAll", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes a font opens from are the file's, whole, however they are held; a file that is not
// there, or is empty, gives none.
TEST(FontBytes, HoldTheWholeFileOrNothing) {
    const fs::path font = systemFontFolder() / "DejaVuSans-Bold.ttf";
    ASSERT_TRUE(fs::is_regular_file(font)) << "no DejaVu font on this machine (scripts/setup)";
    std::ifstream in(font, std::ios::binary);
    const std::vector<unsigned char> expected((std::istreambuf_iterator<char>(in)), {});

    frontend::FontBytes bytes;
    ASSERT_TRUE(bytes.load(font.string()));
    EXPECT_EQ(std::vector<unsigned char>(bytes.data(), bytes.data() + bytes.size()), expected);

    test_support::TempFolder temp{"upmerge-font-bytes"};
    std::ofstream(temp / "empty.ttf").close();
    EXPECT_FALSE(bytes.load((temp / "empty.ttf").string()));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(bytes.load("/no/such/font.ttf"));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
