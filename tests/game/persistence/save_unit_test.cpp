// One save is one unit: the process stopped at every file call and on each side of the commit of
// a save, then started again, finds the board file and its keys both from the old save or both
// from the new one.
#include "game/persistence/save_unit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/restarts.h"
#include "support/scoped_file_ops.h"

namespace fs = std::filesystem;
using game_process::SavedPair;

namespace {

// Counts the file calls of a save and, when armed, kills the process with SIGKILL just before
// or just after call number `stopAt`: no destructor, no flush, as the OS ends an app.
class StopAt : public engine::FileOps {
  public:
    StopAt(int stopAt, bool after) : stopAt_(stopAt), after_(after) {}
    std::vector<std::string> calls;

  private:
    template <class Call>
    auto step(const char* name, Call call) -> decltype(call()) {
        calls.push_back(name);
        const bool here = static_cast<int>(calls.size()) == stopAt_;
        if (here && !after_) ::raise(SIGKILL);
        auto result = call();
        if (here && after_) ::raise(SIGKILL);
        return result;
    }
    int stopAt_;
    bool after_;

  public:
    int open(const char* p, int f, mode_t m) override {
        return step("open", [&] { return FileOps::open(p, f, m); });
    }
    ssize_t read(int fd, void* d, std::size_t n) override {
        return step("read", [&] { return FileOps::read(fd, d, n); });
    }
    ssize_t write(int fd, const void* d, std::size_t n) override {
        return step("write", [&] { return FileOps::write(fd, d, n); });
    }
    int fsync(int fd) override {
        return step("fsync", [&] { return FileOps::fsync(fd); });
    }
    int close(int fd) override {
        return step("close", [&] { return FileOps::close(fd); });
    }
    int rename(const char* a, const char* b) override {
        return step("rename", [&] { return FileOps::rename(a, b); });
    }
    int unlink(const char* p) override {
        return step("unlink", [&] { return FileOps::unlink(p); });
    }
    int openFolder(const char* p) override {
        return step("open folder", [&] { return FileOps::openFolder(p); });
    }
};

const std::vector<std::string> kOldTags = {"obl_2"};
const std::vector<std::string> kNewTags = {"obl_2", "obl_4"};

// Save A (the old save) done normally, then save B (the new one) through `ops`.
void playTwoSaves(const fs::path& dir, engine::FileOps& ops) {
    auto rt = game_process::start(dir, "Oyun_Ekrani");
    ASSERT_TRUE(rt);
    rt->frame(game_process::kDt);
    game_process::place("obl_2", 0, 372);
    AS_Yonetim::puanrak = 100;
    AS_Yonetim::uebsayi = 32;
    KoordKontrol::instance->VBlokYerKaydet();

    game_process::place("obl_4", 124, 372);
    AS_Yonetim::puanrak = 200;
    AS_Yonetim::uebsayi = 64;
    test_support::ScopedFileOps second(ops);
    KoordKontrol::instance->VBlokYerKaydet();
}

bool isOld(const SavedPair& p) {
    return p.tags == kOldTags && p.kpuanrak == 100 && p.kuebsayi == 32;
}
bool isNew(const SavedPair& p) {
    return p.tags == kNewTags && p.kpuanrak == 200 && p.kuebsayi == 64;
}

bool integrityOk(const fs::path& db) {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    std::string result;
    sqlite3_exec(
        h, "PRAGMA integrity_check",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) = v[0] ? v[0] : "";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(h);
    return result == "ok";
}

class SaveUnitTest : public ::testing::Test {
  protected:
    test_support::TempFolder temp{"upmerge-save-unit"};
};

}  // namespace

TEST_F(SaveUnitTest, AStopAtEveryFileCallAndOnEachSideOfTheCommitLeavesOneWholeSave) {
    // The calls of one save, counted on a run that is not stopped.
    StopAt counter(0, false);
    playTwoSaves(temp / "count", counter);
    const std::vector<std::string> calls = counter.calls;
    ASSERT_GE(calls.size(), 8u);
    ASSERT_TRUE(isNew(game_process::reopen(temp / "count")));

    int old = 0, fresh = 0;
    for (int call = 1; call <= static_cast<int>(calls.size()); ++call) {
        for (bool after : {false, true}) {
            const std::string where = std::string(after ? "after" : "before") + " call " +
                                      std::to_string(call) + " (" + calls[call - 1] + ")";
            SCOPED_TRACE(where);
            const fs::path dir = temp / ("stop-" + std::to_string(call) + (after ? "a" : "b"));
            fs::create_directories(dir);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                StopAt stop(call, after);
                playTwoSaves(dir, stop);
                ::_exit(::testing::Test::HasFailure() ? 3 : 0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the child was to be killed, it exited with " << WEXITSTATUS(status);

            const SavedPair p = game_process::reopen(dir);
            EXPECT_TRUE(p.decodes);
            EXPECT_TRUE(p.digestMatches);
            EXPECT_TRUE(isOld(p) || isNew(p)) << p.tags.size() << " blocks, score " << p.kpuanrak;
            EXPECT_EQ(p.kayitlioyun, 1);
            EXPECT_FALSE(p.tempLeft);
            EXPECT_TRUE(integrityOk(dir / "prefs.sqlite3"));
            old += isOld(p);
            fresh += isNew(p);
        }
    }
    // Stopped before its commit a save is lost whole; after it, it is finished whole.
    EXPECT_GT(old, 0);
    EXPECT_GT(fresh, 0);
}

// Another process holds the store through the save: the save cannot commit, so its file waits
// under the temporary name, and the rename follows the first commit that gets through.
TEST_F(SaveUnitTest, ASaveThatCannotCommitWaitsAndLandsWithTheNextCommit) {
    const fs::path dir = temp / "busy";
    auto rt = game_process::startWithASave(dir);
    ASSERT_TRUE(rt);
    const auto oldBytes = test_support::readBytes(dir / "player.bin");

    sqlite3* other = nullptr;
    sqlite3_open((dir / "prefs.sqlite3").c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    game_process::place("obl_4", 124, 372);
    AS_Yonetim::puanrak = 200;
    KoordKontrol::instance->VBlokYerKaydet();
    rt->frame(game_process::kDt);
    EXPECT_EQ(test_support::readBytes(dir / "player.bin"), oldBytes) << "no rename before commit";
    EXPECT_TRUE(fs::exists(dir / "player.bin.tmp"));

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    rt->frame(game_process::kDt);
    EXPECT_FALSE(fs::exists(dir / "player.bin.tmp"));
    rt.reset();
    const SavedPair p = game_process::reopen(dir);
    EXPECT_TRUE(p.digestMatches);
    EXPECT_EQ(p.tags, kNewTags);
    EXPECT_EQ(p.kpuanrak, 200.0f);
}

// A board file that cannot be written (here: a folder stands at its temporary name) leaves the
// keys of that save unset too, so the last whole save stands.
TEST_F(SaveUnitTest, ABoardThatCannotBeWrittenLeavesItsKeysUnset) {
    const fs::path dir = temp / "blocked";
    auto rt = game_process::start(dir, "Oyun_Ekrani");
    ASSERT_TRUE(rt);
    rt->frame(game_process::kDt);
    AS_Yonetim::puanrak = 100;
    KoordKontrol::instance->VBlokYerKaydet();
    fs::create_directories(dir / "player.bin.tmp" / "in-the-way");
    game_process::place("obl_4", 124, 372);
    AS_Yonetim::puanrak = 200;
    KoordKontrol::instance->VBlokYerKaydet();
    EXPECT_EQ(rt->prefs().getFloat(keys::kpuanrak.name), 100.0f);
    rt.reset();
    fs::remove_all(dir / "player.bin.tmp");
    const SavedPair p = game_process::reopen(dir);
    EXPECT_TRUE(p.digestMatches);
    EXPECT_TRUE(p.tags.empty());
    EXPECT_EQ(p.kpuanrak, 100.0f);
}
