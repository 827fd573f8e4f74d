/*
 * Runs the dump and write halves of the save tool in process, with string streams standing in for
 * the terminal and a temporary folder for the target files. JSON text goes through saveWrite into
 * a file, which is compared with reference bytes; saveDump turns a file back into JSON on the
 * output stream. Both return 0 on success, and on refusal 1 with a single error line that begins
 * with the command's name.
 */
#include "game/persistence/save_cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/nrbf_fixtures.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class SaveCli : public ::testing::Test {
  protected:
    // Empties err_ first, so after the call it holds only this write's message. out_ is left
    // alone, and a test that dumps more than once has to clear it itself.
    int write(const std::string& json, const fs::path& target) {
        std::istringstream in(json);
        err_.str("");
        return saveWrite(target.string(), in, err_);
    }

    test_support::TempFolder temp_{"upmerge-savecli"};
    // A reference into temp_, so temp_ must stay declared above it: members are initialised in
    // declaration order.
    const fs::path& dir_ = temp_.path();
    std::ostringstream out_, err_;
};

using test_support::readBytes;

// Must describe the same five blocks as the "five" reference file, in the same order and without
// spaces, because it is compared both as dump output and as write input.
const char* const kFiveJson = R"({"tags":["obl_8","obl_8","obl_16k","obl_1024","obl_inf"],)"
                              R"("xs":[-248,-248,0,124,248],"ys":[372,248,372,372,372]})";

}  // namespace

TEST_F(SaveCli, DumpsAReferenceFile) {
    EXPECT_EQ(saveDump(nrbf_fixtures::path("five", ".bin"), out_, err_), 0) << err_.str();
    EXPECT_EQ(out_.str(), std::string(kFiveJson) + "\n");
    EXPECT_EQ(err_.str(), "");
}

// The floats are 32-bit, so 0.1 is stored as roughly 0.100000001; the dump prints the fewest
// digits that read back to the same float, hence 0.1. The exponent gets two digits, so -1e-7
// returns as -1e-07.
TEST_F(SaveCli, DumpPrintsTheShortestExactFloats) {
    const fs::path target = dir_ / "player.bin";
    ASSERT_EQ(write(R"({"tags":["obl_2"],"xs":[0.1],"ys":[-1e-7]})", target), 0) << err_.str();
    EXPECT_EQ(saveDump(target.string(), out_, err_), 0) << err_.str();
    EXPECT_EQ(out_.str(), "{\"tags\":[\"obl_2\"],\"xs\":[0.1],\"ys\":[-1e-07]}\n");
}

TEST_F(SaveCli, WritesTheReferenceBytes) {
    const fs::path target = dir_ / "player.bin";
    ASSERT_EQ(write(kFiveJson, target), 0) << err_.str();
    EXPECT_EQ(readBytes(target), nrbf_fixtures::bytes("five"));
    // Same target as before, so this also shows that a shorter save fully replaces a longer one.
    ASSERT_EQ(write(R"({"tags":[],"xs":[],"ys":[]})", target), 0) << err_.str();
    EXPECT_EQ(readBytes(target), nrbf_fixtures::bytes("empty"));
}

TEST_F(SaveCli, DumpRefusesWhatTheGameWouldRefuse) {
    std::ofstream(dir_ / "junk.bin") << "not a board";
    struct Case {
        fs::path file;
        const char* says;
    } cases[] = {{dir_ / "absent.bin", "no such file"},
                 {dir_ / "junk.bin", "tag list: at byte 0: expected header record"},
                 {dir_, "not a regular file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        err_.str("");
        out_.str("");
        EXPECT_EQ(saveDump(c.file.string(), out_, err_), 1);
        EXPECT_EQ(out_.str(), "");
        const std::string e = err_.str();
        EXPECT_EQ(e.rfind("save dump: ", 0), 0u) << e;
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
        // The first newline must also be the last character, which rules out both a second line
        // and a missing line end.
        EXPECT_EQ(e.find('\n'), e.size() - 1) << "one line: " << e;
    }
}

namespace {

struct BadJson {
    const char* name;
    const char* json;
    const char* says;
};
void PrintTo(const BadJson& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class SaveCliRejects : public SaveCli, public ::testing::WithParamInterface<BadJson> {};

TEST_P(SaveCliRejects, WithOneLineAndNoFile) {
    const fs::path target = dir_ / "player.bin";
    EXPECT_EQ(write(GetParam().json, target), 1);
    const std::string e = err_.str();
    EXPECT_EQ(e.rfind("save write: ", 0), 0u) << e;
    EXPECT_NE(e.find(GetParam().says), std::string::npos) << e;
    EXPECT_EQ(e.find('\n'), e.size() - 1) << "one line: " << e;
    EXPECT_FALSE(fs::exists(target));
}

// Positions in the messages: the syntax case has nine characters, so parsing fails at column 10,
// just past the end. List entries count from 0, so "entry 1" is the second tag. 1e39 is a valid
// double but exceeds the float maximum of about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SaveCliRejects,
    ::testing::Values(
        BadJson{"empty", "", "not valid JSON"},
        BadJson{"syntax", R"({"tags":[)", "not valid JSON: parse error at line 1, column 10"},
        BadJson{"array", "[]", "must be a JSON object"},
        BadJson{"unknown_key", R"({"tags":[],"xs":[],"ys":[],"zs":[]})", "unknown key \"zs\""},
        BadJson{"missing_key", R"({"tags":[],"xs":[]})", "missing \"ys\""},
        BadJson{"tags_not_array", R"({"tags":"obl_2","xs":[],"ys":[]})",
                "\"tags\" must be an array"},
        BadJson{"tag_not_string", R"({"tags":[2],"xs":[0],"ys":[0]})", "tags[0] must be a string"},
        BadJson{"number_as_string", R"({"tags":["obl_2"],"xs":["0"],"ys":[0]})",
                "xs[0] must be a number"},
        BadJson{"beyond_float", R"({"tags":["obl_2"],"xs":[0],"ys":[1e39]})",
                "ys[0] must be a number within 32-bit float range"},
        BadJson{"lengths", R"({"tags":["obl_2"],"xs":[0,1],"ys":[0]})",
                "lists differ in length: 1 tags, 2 X, 1 Y"},
        BadJson{"unknown_tag", R"({"tags":["obl_2","obl_17"],"xs":[0,0],"ys":[0,0]})",
                "entry 1: \"obl_17\" is not a ladder tag"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveCli, WriteToAMissingFolderFails) {
    EXPECT_EQ(write(kFiveJson, dir_ / "no" / "player.bin"), 1);
    EXPECT_NE(err_.str().find("save write: cannot create"), std::string::npos) << err_.str();
}
