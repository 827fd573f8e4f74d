// The data folder's files under faults: links and FIFOs where our files belong, files we cannot
// read, refused copies kept as a series, and one process per folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/atomic_file.h"
#include "engine/kept_copies.h"
#include "engine/storage.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using test_support::readText;

namespace {

// Errors of the stream are not reported here; a file that could not be written shows in the checks
// that follow.
void put(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

// Tests may pass a literal: the temporary string made from it lives until the whole calling
// expression ends, which covers the engine call the span is handed to.
std::span<const std::uint8_t> span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class DataFolderTest : public ::testing::Test {
  protected:
    test_support::TempFolder temp{"upmerge-folder"};
    // Bound to temp's path, so temp has to stay declared before it.
    const fs::path& dir = temp.path();
};

// Opens fail as for a file whose permissions shut us out (which root never sees on disk).
class ShutOut : public engine::FileOps {
  public:
    // Fails without going to the disk, so the outcome is the same for any user the tests run as.
    int open(const char*, int, mode_t) override {
        errno = EACCES;
        return -1;
    }
};

// Reads fail half way, as a bad sector would.
class BadSector : public engine::FileOps {
  public:
    // Opening is left to the real call, so here the error arises on a file that is already open,
    // from the first read on.
    ssize_t read(int, void*, std::size_t) override {
        errno = EIO;
        return -1;
    }
};

}  // namespace

TEST_F(DataFolderTest, ALinkAtTheTemporaryNameIsReplacedNotFollowed) {
    const fs::path victim = dir / "elsewhere.txt";
    put(victim, "not yours");
    // Puts a link where the writer wants its temporary file. A writer that opened the name and
    // followed the link would put "board" into the victim.
    fs::create_symlink(victim, engine::atomicTempPath(dir / "player.bin"));
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomic(dir / "player.bin", span("board"), error)) << error;
    EXPECT_EQ(readText(victim), "not yours");
    EXPECT_EQ(readText(dir / "player.bin"), "board");
    // symlink_status looks at the link itself; a plain exists would follow it and ask about the
    // file it points to.
    EXPECT_FALSE(fs::exists(fs::symlink_status(engine::atomicTempPath(dir / "player.bin"))));
}

// An atomic write in two halves: staging puts the new bytes under the temporary name and leaves
// the target alone, and publishing moves them over it. Between the two calls both versions are on
// disk.
TEST_F(DataFolderTest, AStagedFileWaitsUnderItsTemporaryNameUntilPublished) {
    put(dir / "player.bin", "old");
    std::string error;
    ASSERT_TRUE(engine::stageFile(dir / "player.bin", span("new"), error)) << error;
    EXPECT_EQ(readText(dir / "player.bin"), "old");
    EXPECT_EQ(readText(engine::atomicTempPath(dir / "player.bin")), "new");
    ASSERT_TRUE(engine::publishStaged(dir / "player.bin", error)) << error;
    EXPECT_EQ(readText(dir / "player.bin"), "new");
    EXPECT_FALSE(fs::exists(engine::atomicTempPath(dir / "player.bin")));
}

TEST_F(DataFolderTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo((dir / "player.bin").c_str(), 0644), 0);
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Before, the open itself waited for a writer that never comes.
    EXPECT_EQ(engine::readFileCapped(dir / "player.bin", 100, bytes, error),
              engine::ReadStatus::Failed);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // The refused read leaves the FIFO where it was.
    EXPECT_EQ(engine::entryKind(dir / "player.bin"), engine::EntryKind::Other);
}

// One fault strikes at the opening and one at the reading, and both have to give the same status.
// The file exists and may well be good, so a caller must be able to tell this from having no file
// at all.
TEST_F(DataFolderTest, AFileThatCannotBeReadIsUnreadableNotMissing) {
    put(dir / "player.bin", "a good board");
    std::vector<std::uint8_t> bytes;
    std::string error;
    ShutOut shut;
    EXPECT_EQ(engine::readFileCapped(dir / "player.bin", 100, bytes, error, shut),
              engine::ReadStatus::Unreadable);
    // The system's reason for EACCES has to reach the message.
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    BadSector bad;
    EXPECT_EQ(engine::readFileCapped(dir / "player.bin", 100, bytes, error, bad),
              engine::ReadStatus::Unreadable);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(DataFolderTest, RefusedCopiesAreAllKeptUpToTheNewestTen) {
    const engine::KeptCopies copies(dir / "player.bin.bad", false);
    std::string error;
    // Twelve rounds against a limit of ten. Each copy goes in under the plain name and pushes the
    // others one number up, so number n holds round 12 - n: number 9 holds round 3, and rounds 1
    // and 2 have dropped off the end.
    for (int i = 1; i <= 12; ++i) {
        put(dir / "player.bin", "refused " + std::to_string(i));
        ASSERT_TRUE(copies.keep(dir / "player.bin", error)) << error;
        // The file is moved and not copied, which leaves its name free for the next round.
        EXPECT_FALSE(fs::exists(dir / "player.bin"));
    }
    EXPECT_EQ(readText(dir / "player.bin.bad"), "refused 12");
    EXPECT_EQ(readText(dir / "player.bin.bad-1"), "refused 11");
    EXPECT_EQ(readText(dir / "player.bin.bad-9"), "refused 3");
    EXPECT_FALSE(fs::exists(dir / "player.bin.bad-10"));
    int kept = 0;
    // Counts every entry but the player's file, so a copy under an unexpected name would show too:
    // the plain name and the numbers 1 to 9 make ten.
    for (auto& e : fs::directory_iterator(dir)) kept += e.path().filename() != "player.bin";
    EXPECT_EQ(kept, 10);
}

TEST_F(DataFolderTest, ANumberedSeriesMovesSidecarsAlong) {
    // With true the newest copy gets number 1; with false, as in the test above, it gets the name
    // without a number.
    const engine::KeptCopies copies(dir / "prefs.sqlite3.corrupt", true);
    std::string error;
    for (int i = 1; i <= 2; ++i) {
        put(dir / "prefs.sqlite3", "db " + std::to_string(i));
        put(dir / "prefs.sqlite3-wal", "wal " + std::to_string(i));
        // No "-shm" file is ever made here, so a sidecar that is absent must not make the move
        // fail. Those that exist take the same number as their database, or a later look at the
        // copy would pair it with the wrong log.
        ASSERT_TRUE(copies.keep(dir / "prefs.sqlite3", error, {"-wal", "-shm"})) << error;
    }
    EXPECT_EQ(readText(dir / "prefs.sqlite3.corrupt-1"), "db 2");
    EXPECT_EQ(readText(dir / "prefs.sqlite3.corrupt-1-wal"), "wal 2");
    EXPECT_EQ(readText(dir / "prefs.sqlite3.corrupt-2"), "db 1");
    EXPECT_EQ(readText(dir / "prefs.sqlite3.corrupt-2-wal"), "wal 1");
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3-wal"));
}

// The inner block sets the lifetimes: when it ends, the locks go with their holders, and the
// folder can be locked again.
TEST_F(DataFolderTest, OneLockPerFolderReleasedWithItsHolder) {
    std::string error;
    {
        engine::FolderLock first;
        ASSERT_EQ(first.acquire(dir, error), engine::FolderLock::Result::Locked) << error;
        engine::FolderLock second;
        // Two holders conflict even within one process, so the test needs no second one. Being
        // refused is Busy, which is a different answer from Failed.
        EXPECT_EQ(second.acquire(dir, error), engine::FolderLock::Result::Busy);
        EXPECT_FALSE(second.held());
        engine::FolderLock other;
        EXPECT_EQ(other.acquire(dir / "new-folder", error), engine::FolderLock::Result::Locked)
            << "a folder of its own, created for the lock";
    }
    engine::FolderLock again;
    EXPECT_EQ(again.acquire(dir, error), engine::FolderLock::Result::Locked) << error;
    // Only the last folder of a path is created: "new-folder" above had an existing parent, while
    // here "no" is missing as well.
    EXPECT_EQ(again.acquire(dir / "no" / "such", error), engine::FolderLock::Result::Failed);
}
