/*
 * Checks that a board, held in static parallel lists of tags, X and Y, survives being saved to and
 * loaded from one file, and that unusable input changes nothing. The fixture gives a test its own
 * temporary folder and log. Reference files pin the exact bytes in both directions. Two
 * parameterised suites then feed altered byte strings to the loader: one expects the file refused
 * and moved aside, the other expects it accepted with a note about the extra bytes. Because the
 * lists are shared by the whole process, they are reset around each fixture test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/nrbf.h"
#include "engine/nrbf_fixtures.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

using test_support::readBytes;
using test_support::writeBytes;

// Takes its arguments by value, so the kBoard constants can be passed again and again while only
// the copies are moved into the statics. Nothing here checks that the lengths agree, which lets
// tests set up uneven boards.
void setLists(std::vector<std::string> tags, std::vector<float> xs, std::vector<float> ys) {
    VeriKumesi::kBlokTagList = std::move(tags);
    VeriKumesi::kBlokXList = std::move(xs);
    VeriKumesi::kBlokYList = std::move(ys);
}

// Log lines pile up in log_ for the length of a test, so a test that expects exactly one line must
// make only one call that logs, or drain in between.
class SaveSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = engine::DataFolder(root_);
        VeriKumesi::resetStatics();
    }
    // The lists outlive the fixture object, so a board left here would still be set for whatever
    // test runs next in the process.
    void TearDown() override { VeriKumesi::resetStatics(); }
    fs::path file() const { return folder_.file(SaveSystem::kFileName); }
    fs::path bad() const { return folder_.file(SaveSystem::kRejectedFileName); }

    test_support::TempFolder temp_{"upmerge-save"};
    // Members are initialised in declaration order, so this must stay below temp_, whose path it
    // reads.
    const fs::path& root_ = temp_.path();
    engine::DataFolder folder_;
    engine::Log log_;
};

// A board that is on screen before a load, to show that a refused file leaves it alone.
const std::vector<std::string> kBoardTags = {"obl_4", "obl_2048"};
const std::vector<float> kBoardXs = {0, -124};
const std::vector<float> kBoardYs = {372, 372};

}  // namespace

TEST_F(SaveSystemTest, LoadsEveryReferenceFile) {
    for (const char* name : nrbf_fixtures::kNames) {
        const auto want = nrbf_fixtures::lists(name);
        writeBytes(file(), nrbf_fixtures::bytes(name));
        // Puts a different board in place before each load, so that even the "empty" reference
        // proves something: its lists must be emptied by the load, not merely found empty.
        setLists(kBoardTags, kBoardXs, kBoardYs);
        EXPECT_TRUE(SaveSystem::LoadPlayer(folder_, log_)) << name;
        EXPECT_EQ(VeriKumesi::kBlokTagList, want.tags) << name;
        EXPECT_EQ(VeriKumesi::kBlokXList, want.xs) << name;
        EXPECT_EQ(VeriKumesi::kBlokYList, want.ys) << name;
    }
    // Checked once after the loop, so a line logged for any of the reference files fails the test.
    EXPECT_TRUE(log_.pending().empty());
}

TEST_F(SaveSystemTest, SavesWhatTheReferenceWrites) {
    for (const char* name : {"empty", "one", "five", "full35"}) {
        const auto lists = nrbf_fixtures::lists(name);
        setLists(lists.tags, lists.xs, lists.ys);
        ASSERT_TRUE(SaveSystem::SavePlayer(folder_, log_)) << name;
        // Compares whole files rather than decoded lists. A writer and reader that shared the same
        // mistake would pass a round trip but not this.
        EXPECT_EQ(readBytes(file()), nrbf_fixtures::bytes(name)) << name;
    }
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
}

TEST_F(SaveSystemTest, RoundTripKeepsOrderAndOnlyTheLastBoard) {
    setLists({"obl_2", "obl_4", "obl_8"}, {-248, 0, 248}, {372, 248, 124});
    ASSERT_TRUE(SaveSystem::SavePlayer(folder_, log_));
    setLists({"obl_inf", "obl_2"}, {124, -124}, {-372, 0});
    ASSERT_TRUE(SaveSystem::SavePlayer(folder_, log_));
    // Clears the statics so the lists compared below can only have come from the file, not from
    // the setLists call before the save.
    VeriKumesi::resetStatics();
    ASSERT_TRUE(SaveSystem::LoadPlayer(folder_, log_));
    EXPECT_EQ(VeriKumesi::kBlokTagList, (std::vector<std::string>{"obl_inf", "obl_2"}));
    EXPECT_EQ(VeriKumesi::kBlokXList, (std::vector<float>{124, -124}));
    EXPECT_EQ(VeriKumesi::kBlokYList, (std::vector<float>{-372, 0}));
}

// A file that is not there is an ordinary case: the load returns false, yet logs nothing and
// creates no rejected copy.
TEST_F(SaveSystemTest, MissingFileChangesNothing) {
    setLists(kBoardTags, kBoardXs, kBoardYs);
    EXPECT_FALSE(SaveSystem::LoadPlayer(folder_, log_));
    EXPECT_EQ(VeriKumesi::kBlokTagList, kBoardTags);
    EXPECT_EQ(VeriKumesi::kBlokXList, kBoardXs);
    EXPECT_EQ(VeriKumesi::kBlokYList, kBoardYs);
    EXPECT_TRUE(log_.pending().empty());
    EXPECT_FALSE(fs::exists(bad()));
}

TEST_F(SaveSystemTest, LeftoverTempFileIsIgnoredThenReplaced) {
    setLists(kBoardTags, kBoardXs, kBoardYs);
    ASSERT_TRUE(SaveSystem::SavePlayer(folder_, log_));
    writeBytes(file().string() + ".tmp", Bytes(100, 0xEE));  // a crash during the next save
    VeriKumesi::resetStatics();
    ASSERT_TRUE(SaveSystem::LoadPlayer(folder_, log_));
    EXPECT_EQ(VeriKumesi::kBlokTagList, kBoardTags);
    // The stale temporary file must not block a new save. Its being gone afterwards shows that the
    // save used or removed it.
    ASSERT_TRUE(SaveSystem::SavePlayer(folder_, log_));
    EXPECT_FALSE(fs::exists(file().string() + ".tmp"));
}

// Unlike a missing file, this is logged; unlike a file with bad content, it is not moved to the
// rejected name.
TEST_F(SaveSystemTest, UnreadableFileIsLoggedAndLeftInPlace) {
    fs::create_directory(file());  // something that is no file at all
    setLists(kBoardTags, kBoardXs, kBoardYs);
    EXPECT_FALSE(SaveSystem::LoadPlayer(folder_, log_));
    EXPECT_EQ(VeriKumesi::kBlokTagList, kBoardTags);
    ASSERT_EQ(log_.pending().size(), 1u);
    EXPECT_NE(log_.pending()[0].find("not a regular file"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(file()));
}

// A folder at the name for a refused file is not ours to move: the copy takes the next name.
TEST_F(SaveSystemTest, ARefusedFileGoesPastAFolderInTheWay) {
    const Bytes junk = {'j', 'u', 'n', 'k'};
    writeBytes(file(), junk);
    // The nested folder gives the obstacle some content, so the check below can tell that it was
    // neither replaced nor emptied.
    fs::create_directories(bad() / "in-the-way");
    setLists(kBoardTags, kBoardXs, kBoardYs);
    EXPECT_FALSE(SaveSystem::LoadPlayer(folder_, log_));
    EXPECT_EQ(VeriKumesi::kBlokTagList, kBoardTags);
    EXPECT_TRUE(fs::exists(bad() / "in-the-way"));
    EXPECT_EQ(readBytes(fs::path(bad().string() + "-1")), junk);
    ASSERT_EQ(log_.pending().size(), 1u);
    EXPECT_NE(log_.pending()[0].find("kept as player.bin.bad-1"), std::string::npos)
        << log_.pending()[0];
}

TEST_F(SaveSystemTest, SaveFailureIsLoggedAndReturnsFalse) {
    // This folder is never created, so the save already fails at creating its file.
    engine::DataFolder gone(root_ / "missing");
    EXPECT_FALSE(SaveSystem::SavePlayer(gone, log_));
    ASSERT_EQ(log_.pending().size(), 1u);
    EXPECT_NE(log_.pending()[0].find("board not saved: cannot create"), std::string::npos)
        << log_.pending()[0];
}

// Lists that a load would refuse are not written: the file keeps the last good board.
TEST_F(SaveSystemTest, RefusesToSaveABoardItCouldNotLoad) {
    setLists(kBoardTags, kBoardXs, kBoardYs);
    ASSERT_TRUE(SaveSystem::SavePlayer(folder_, log_));
    // Taken before the refused saves, so each case can show that the file still holds this board
    // byte for byte.
    const Bytes good = readBytes(file());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<std::string> tags;
        std::vector<float> xs, ys;
        const char* says;
    } cases[] = {{{"obl_2", "obl_4"}, {0}, {0, 0}, "lists differ in length"},
                 {{"obl_3"}, {0}, {0}, "\"obl_3\" is not a ladder tag"},
                 {{"obl_2"}, {nan}, {0}, "X is NaN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        setLists(c.tags, c.xs, c.ys);
        // Drops the line logged by the previous case; without this the count of one would fail
        // from the second case on.
        log_.drain();
        EXPECT_FALSE(SaveSystem::SavePlayer(folder_, log_));
        ASSERT_EQ(log_.pending().size(), 1u);
        EXPECT_NE(log_.pending()[0].find(c.says), std::string::npos) << log_.pending()[0];
        EXPECT_EQ(readBytes(file()), good);
    }
}

// A load replaces the lists whole: nothing of a board held before it is left over, however
// many blocks it had.
TEST_F(SaveSystemTest, LoadReplacesTheListsWhole) {
    // The saved board is shorter than the one set before the load, so a load that appended, or
    // overwrote entry by entry, would leave a second block behind.
    setLists({"obl_8"}, {124}, {-124});
    ASSERT_TRUE(SaveSystem::SavePlayer(folder_, log_));
    setLists(kBoardTags, kBoardXs, kBoardYs);  // two blocks
    ASSERT_TRUE(SaveSystem::LoadPlayer(folder_, log_));
    EXPECT_EQ(VeriKumesi::kBlokTagList, (std::vector<std::string>{"obl_8"}));
    EXPECT_EQ(VeriKumesi::kBlokXList, (std::vector<float>{124}));
    EXPECT_EQ(VeriKumesi::kBlokYList, (std::vector<float>{-124}));
}

// Each rung has a single spelling: 8192 is written out, but 16384 is accepted only as obl_16k, and
// obl_1024k is refused while obl_1m passes. Letter case and a trailing space count too.
TEST(SaveSystemLadder, KnowsExactlyTheLadderTags) {
    for (const char* tag : {"obl_2", "obl_8192", "obl_16k", "obl_1m", "obl_512b", "obl_inf"})
        EXPECT_TRUE(SaveSystem::isLadderTag(tag)) << tag;
    for (const char* tag : {"", "obl_", "obl_1", "obl_16384", "OBL_2", "obl_2 ", "obl_1024k"})
        EXPECT_FALSE(SaveSystem::isLadderTag(tag)) << tag;
}

// ---- files that are refused whole ----

namespace {

// The bytes are made when the test runs: most start from a reference file, which is read only
// then.
struct BadFile {
    const char* name;
    // A plain function pointer, so the lambdas in the tables below cannot capture anything.
    Bytes (*bytes)();
    // Only a part of the expected log line; the tests search for it within the whole line.
    const char* says;
};
// GoogleTest finds this by argument type, so it must stay in the same namespace as BadFile. It
// makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

Bytes five() {
    return nrbf_fixtures::bytes("five");
}
// Keeps the first n bytes. n must not exceed the file's length, since resize would then pad with
// zeros instead of cutting.
Bytes prefix(std::size_t n) {
    Bytes b = five();
    b.resize(n);
    return b;
}
// Overwrites four bytes in little-endian order, the lowest byte first: 0x7FFFFFFF becomes FF FF FF
// 7F. at() throws if the offset runs past the end, so a wrong offset cannot write outside the
// buffer.
Bytes withI32(Bytes b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
}
Bytes withByte(Bytes b, std::size_t at, std::uint8_t v) {
    b.at(at) = v;
    return b;
}
Bytes plus(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Calls encode directly because SavePlayer refuses the boards these cases need. Inside the
// fixture's tests the plain name file() means the member that returns a path, not this function.
Bytes file(std::vector<std::string> tags, std::vector<float> xs, std::vector<float> ys) {
    return SaveSystem::encode(tags, xs, ys);
}

const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
// In five.bin: the tag list's _size, its first string record, and the start of the X list.
const std::size_t kSizeAt = engine::nrbf::writeStringList({}).size() - 18;
// An empty string list ends with _size (4 bytes), _version (4), the array record's type, id and
// length (1 + 4 + 4) and the end mark (1), which makes the 18 subtracted above. Going forward from
// _size, 8 bytes pass the two integers and 9 the array header, giving 186 + 8 + 9 = 203.
const std::size_t kFirstStringAt = kSizeAt + 8 + 9;
// A function rather than a constant, so that the reference file is read when a case runs and not
// while the program starts up.
std::size_t xListAt() {
    return engine::nrbf::writeStringList(nrbf_fixtures::lists("five").tags).size();
}

}  // namespace

class SaveSystemRejects : public SaveSystemTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SaveSystemRejects, KeepsTheListsAndTheFile) {
    const BadFile& c = GetParam();
    const Bytes bytes = c.bytes();
    writeBytes(file(), bytes);
    // Unlike a folder at this name, an older file here gives way, so only the latest refused file
    // is kept under it.
    writeBytes(bad(), Bytes{'o', 'l', 'd'});  // an older refused file is replaced
    setLists(kBoardTags, kBoardXs, kBoardYs);

    EXPECT_FALSE(SaveSystem::LoadPlayer(folder_, log_));
    EXPECT_EQ(VeriKumesi::kBlokTagList, kBoardTags);
    EXPECT_EQ(VeriKumesi::kBlokXList, kBoardXs);
    EXPECT_EQ(VeriKumesi::kBlokYList, kBoardYs);
    EXPECT_FALSE(fs::exists(file()));
    // Settles which name was used: the log text searched for below would also match a numbered
    // name such as player.bin.bad-1.
    EXPECT_EQ(readBytes(bad()), bytes);
    ASSERT_EQ(log_.pending().size(), 1u);
    const std::string& line = log_.pending()[0];
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_NE(line.find("kept as player.bin.bad"), std::string::npos) << line;
}

// Offsets in the messages count from the start of the whole file. The class name starts at 23,
// after a 17-byte header, a record type, a 4-byte id and a length byte; it is 127 bytes long, so a
// cut at 100 falls inside it. The last case begins with three good lists, yet the size limit
// refuses it before extra bytes could be ignored.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveSystemRejects,
    ::testing::Values(
        BadFile{"empty_file", [] { return Bytes{}; }, "tag list: at byte 0: truncated header"},
        BadFile{"cut_in_header", [] { return prefix(9); },
                "tag list: at byte 9: truncated major version"},
        BadFile{"cut_in_class_name", [] { return prefix(100); },
                "tag list: at byte 23: truncated string"},
        BadFile{"cut_in_tags", [] { return prefix(kFirstStringAt + 8); },
                "tag list: at byte 209: truncated string"},
        BadFile{"cut_before_x", [] { return prefix(xListAt()); },
                "X list: at byte 268: truncated header record"},
        BadFile{"cut_in_x", [] { return prefix(xListAt() + 200); }, "X list"},
        BadFile{"cut_in_y", [] { return prefix(five().size() - 1); },
                "Y list: at byte 743: truncated message end"},
        BadFile{"floats_for_tags",
                [] {
                    // The wrong kind is noticed once the class name has been read: 23 + 127 = 150.
                    return plus(
                        plus(engine::nrbf::writeFloatList({0}), engine::nrbf::writeFloatList({0})),
                        engine::nrbf::writeFloatList({0}));
                },
                "tag list: at byte 150: expected List<string>, found List<float>"},
        BadFile{"tags_for_x",
                [] {
                    // The first list is good and takes 217 bytes, so the X list's class name ends
                    // at 217 + 150 = 367.
                    return plus(plus(engine::nrbf::writeStringList({"obl_2"}),
                                     engine::nrbf::writeStringList({"obl_2"})),
                                engine::nrbf::writeFloatList({0}));
                },
                "X list: at byte 367: expected List<float>, found List<string>"},
        BadFile{"two_streams",
                [] {
                    // The two empty lists take 204 and 206 bytes, so the missing third would start
                    // at 410.
                    return plus(engine::nrbf::writeStringList({}),
                                engine::nrbf::writeFloatList({}));
                },
                "Y list: at byte 410: truncated header record"},
        BadFile{"lengths_differ",
                [] {
                    return file({"obl_2", "obl_4"}, {0, 124}, {372});
                },
                "lists differ in length: 2 tags, 2 X, 1 Y"},
        BadFile{"unknown_tag",
                [] {
                    // Entries are numbered from zero, and the good first entry shows that the
                    // check goes past it.
                    return file({"obl_2", "obl_3"}, {0, 0}, {0, 0});
                },
                "entry 1: \"obl_3\" is not a ladder tag"},
        BadFile{"tag_with_newline", [] { return file({"obl_2\nx"}, {0}, {0}); },
                "entry 0: \"obl_2\\nx\" is not a ladder tag"},
        BadFile{"nan_x", [] { return file({"obl_2"}, {kNan}, {0}); }, "entry 0: X is NaN"},
        BadFile{"inf_y",
                [] {
                    return file({"obl_2", "obl_2"}, {0, 0}, {0, -kInf});
                },
                "entry 1: Y is -inf"},
        BadFile{"huge_size", [] { return withI32(five(), kSizeAt, 0x7FFFFFFF); },
                "list size 2147483647 out of range"},
        BadFile{"unknown_record", [] { return withByte(five(), kFirstStringAt, 0x05); },
                "unexpected record 0x05"},
        BadFile{"over_a_mebibyte", [] { return plus(five(), Bytes(SaveSystem::kMaxFileBytes, 0)); },
                "(at most 1048576)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- three good lists with more after them: read, the rest ignored ----

class SaveSystemExtraBytes : public SaveSystemTest,
                             public ::testing::WithParamInterface<BadFile> {};

// Extra bytes still make a successful load, but one that leaves a log line, and the file is
// neither trimmed nor moved.
TEST_P(SaveSystemExtraBytes, ReadsTheThreeListsAndIgnoresTheRest) {
    const BadFile& c = GetParam();
    const Bytes bytes = c.bytes();
    writeBytes(file(), bytes);
    setLists(kBoardTags, kBoardXs, kBoardYs);

    EXPECT_TRUE(SaveSystem::LoadPlayer(folder_, log_));
    const auto want = nrbf_fixtures::lists("five");
    EXPECT_EQ(VeriKumesi::kBlokTagList, want.tags);
    EXPECT_EQ(VeriKumesi::kBlokXList, want.xs);
    EXPECT_EQ(VeriKumesi::kBlokYList, want.ys);
    EXPECT_EQ(readBytes(file()), bytes) << "the file stays where it is";
    EXPECT_FALSE(fs::exists(bad()));
    ASSERT_EQ(log_.pending().size(), 1u);
    EXPECT_NE(log_.pending()[0].find(c.says), std::string::npos) << log_.pending()[0];
}

// The second case appends a well-formed list, which shows that even valid data after the third
// list is left unused.
INSTANTIATE_TEST_SUITE_P(
    Files, SaveSystemExtraBytes,
    ::testing::Values(BadFile{"trailing_byte", [] { return plus(five(), {0x00}); },
                              "1 bytes after the three lists ignored"},
                      BadFile{"fourth_stream",
                              [] { return plus(five(), engine::nrbf::writeFloatList({})); },
                              "bytes after the three lists ignored"}),
    [](const auto& info) { return std::string(info.param.name); });
