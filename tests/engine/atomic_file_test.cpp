/*
 * Checks that replacing a file leaves its target whole whichever step goes wrong, and that a
 * capped read tells its outcomes apart. The writer makes its system calls through an
 * engine::FileOps, and FaultyOps takes that place to break one chosen step, either as a reported
 * error or as a crash. The parameterised test starts from an old file, writes over it with the
 * fault in place, looks at what is left, and then writes once more without a fault. The tests work
 * on real files in a temporary folder that belongs to the fixture.
 */
#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

enum class Step { Write, Flush, Rename, FolderFlush };

// Makes one step of the atomic write fail. As a failure, the call returns an error and the
// writer carries on cleaning up. As a crash, the process is gone from that moment: the step and
// every later call do nothing at all.
class FaultyOps : public engine::FileOps {
  public:
    FaultyOps(Step step, bool crash) : step_(step), crash_(crash) {}

    ssize_t write(int fd, const void* data, std::size_t size) override {
        if (dead_) return dead();
        // Only the chosen step is broken; the others go on to the real calls, so the files on disk
        // are truly in the state the writer had reached.
        if (step_ != Step::Write) return FileOps::write(fd, data, size);
        // Half the bytes reach the file, then the disk is full.
        FileOps::write(fd, data, size / 2);
        // For a call of 5000 bytes, 2500 are now in the file, yet the writer gets -1 and no count.
        // The temporary file is therefore cut short when the fault strikes.
        return fault(ENOSPC);
    }
    int fsync(int fd) override {
        if (dead_) return dead();
        // The same call flushes both the file and its folder, so the two are told apart by
        // descriptor. Until openFolder has run, folder_ is -1, which no open file has, and each
        // flush counts as the file's.
        const bool folder = fd == folder_;
        if ((step_ == Step::Flush && !folder) || (step_ == Step::FolderFlush && folder))
            return fault(EIO);
        return FileOps::fsync(fd);
    }
    int rename(const char* from, const char* to) override {
        if (dead_) return dead();
        if (step_ == Step::Rename) return fault(EXDEV);
        return FileOps::rename(from, to);
    }
    int openFolder(const char* path) override {
        if (dead_) return dead();
        // Keeps the descriptor for fsync to recognise. If opening fails, the -1 stored here still
        // matches no open file.
        return folder_ = FileOps::openFolder(path);
    }
    int close(int fd) override { return dead_ ? dead() : FileOps::close(fd); }
    // After a crash the removal does nothing, so a temporary file stays on disk as it would after
    // a killed process. After a plain failure it is really removed.
    int unlink(const char* path) override { return dead_ ? dead() : FileOps::unlink(path); }

  private:
    int fault(int err) {
        // Set before returning, so that the writer's own cleaning up already runs into dead().
        // Without a crash the flag stays false, and later calls of other kinds work again.
        if (crash_) dead_ = true;
        errno = err;
        return -1;
    }
    int dead() {
        errno = EIO;
        return -1;
    }

    Step step_;
    bool crash_;
    bool dead_ = false;
    int folder_ = -1;
};

// A file that cannot be opened reads as an empty string, so a missing target shows up as a failed
// comparison and not as an exception.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller's next line. Older content is cut away first.
void put(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

// A view without a copy: the string has to live until the call that takes the span returns.
std::span<const std::uint8_t> span(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class AtomicFile : public ::testing::Test {
  protected:
    test_support::TempFolder temp_{"upmerge-atomic"};
    // Refers into temp_, so it has to be declared after it: members are built in the order of
    // their declaration.
    const fs::path& dir_ = temp_.path();
};

const std::string kOld = "the old board, whole";
// Differs from kOld in both length and letters, 5000 bytes against 20, so a file cut short or
// mixed from the two equals neither.
const std::string kNew(5000, 'n');

}  // namespace

TEST_F(AtomicFile, CreatesAndReplaces) {
    const fs::path target = dir_ / "player.bin";
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomic(target, span(kOld), error)) << error;
    EXPECT_EQ(slurp(target), kOld);
    ASSERT_TRUE(engine::writeFileAtomic(target, span(kNew), error)) << error;
    EXPECT_EQ(slurp(target), kNew);
    EXPECT_FALSE(fs::exists(engine::atomicTempPath(target)));
    EXPECT_EQ(engine::atomicTempPath(target), dir_ / "player.bin.tmp");
}

TEST_F(AtomicFile, OverwritesAStaleTempFile) {
    const fs::path target = dir_ / "player.bin";
    // Longer than the new content on purpose: if the writer did not empty the stale file first,
    // 15000 of the 20000 old bytes would remain behind the new 5000 and end up in the target.
    put(engine::atomicTempPath(target), std::string(20000, 'x'));  // left by a crash
    std::string error;
    ASSERT_TRUE(engine::writeFileAtomic(target, span(kNew), error)) << error;
    EXPECT_EQ(slurp(target), kNew);
    EXPECT_FALSE(fs::exists(engine::atomicTempPath(target)));
}

// The writer does not create the folder of its target; the caller has to see to that beforehand.
TEST_F(AtomicFile, MissingFolderIsAnError) {
    std::string error;
    EXPECT_FALSE(engine::writeFileAtomic(dir_ / "no" / "player.bin", span(kNew), error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

namespace {

struct Fault {
    const char* name;
    Step step;
    bool crash;
    bool newContent;  // what the target holds afterwards
    // A piece of the error text that names the step that failed.
    const char* says;
};
// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const Fault& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class AtomicFileFault : public AtomicFile, public ::testing::WithParamInterface<Fault> {};

// Whatever step goes wrong, the target is the old file whole or the new one whole; a failure
// leaves no temporary file, and after a crash the next write still succeeds.
TEST_P(AtomicFileFault, TargetIsOldOrNewWhole) {
    const Fault& f = GetParam();
    const fs::path target = dir_ / "player.bin";
    put(target, kOld);
    FaultyOps ops(f.step, f.crash);
    std::string error;
    // False does not mean that the old content is still there: when the folder's flush fails, the
    // rename is already done and the target holds the new board.
    EXPECT_FALSE(engine::writeFileAtomic(target, span(kNew), error, ops));
    EXPECT_NE(error.find(f.says), std::string::npos) << error;
    EXPECT_EQ(slurp(target), f.newContent ? kNew : kOld);
    // Checked for failures only, since after a crash nothing could remove the temporary file.
    if (!f.crash) {
        EXPECT_FALSE(fs::exists(engine::atomicTempPath(target)));
    }

    // The next process writes normally over whatever the crash left.
    const std::string next = "the next board";
    // Written without ops, so with the real calls. The leftover of a crash must neither block this
    // write nor leak into its result.
    ASSERT_TRUE(engine::writeFileAtomic(target, span(next), error)) << error;
    EXPECT_EQ(slurp(target), next);
    EXPECT_FALSE(fs::exists(engine::atomicTempPath(target)));
}

// The rename is the dividing line: a fault up to and including it leaves the old content, and only
// the folder flush, which comes after it, leaves the new. Each step appears once as a failure and
// once as a crash.
INSTANTIATE_TEST_SUITE_P(
    Steps, AtomicFileFault,
    ::testing::Values(
        Fault{"fail_write", Step::Write, false, false, "cannot write"},
        Fault{"fail_flush", Step::Flush, false, false, "cannot flush"},
        Fault{"fail_rename", Step::Rename, false, false, "cannot replace"},
        Fault{"fail_folder_flush", Step::FolderFlush, false, true, "cannot flush folder"},
        Fault{"crash_write", Step::Write, true, false, "cannot write"},
        Fault{"crash_flush", Step::Flush, true, false, "cannot flush"},
        Fault{"crash_rename", Step::Rename, true, false, "cannot replace"},
        Fault{"crash_folder_flush", Step::FolderFlush, true, true, "cannot flush folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtomicFile, ReadCapped) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_EQ(engine::readFileCapped(dir_ / "absent", 10, bytes, error),
              engine::ReadStatus::Missing);

    put(dir_ / "ten", std::string(10, 'a'));
    EXPECT_EQ(engine::readFileCapped(dir_ / "ten", 10, bytes, error), engine::ReadStatus::Ok);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(10, 'a'));

    // The cap is inclusive: ten bytes pass with a cap of 10 and are refused with 9. The buffer
    // still holds the ten bytes of the read before, so finding it empty shows that a refusal
    // clears it.
    EXPECT_EQ(engine::readFileCapped(dir_ / "ten", 9, bytes, error), engine::ReadStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("at most 9"), std::string::npos) << error;

    put(dir_ / "empty", "");
    // An empty file is a good read of no bytes. Callers have to go by the status, since empty
    // bytes also come with a refusal.
    EXPECT_EQ(engine::readFileCapped(dir_ / "empty", 10, bytes, error), engine::ReadStatus::Ok);
    EXPECT_TRUE(bytes.empty());

    EXPECT_EQ(engine::readFileCapped(dir_, 10, bytes, error), engine::ReadStatus::Failed);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}
