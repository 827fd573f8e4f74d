/*
 * Runs the settings store through ordinary use and through abrupt ends: the same calls on the
 * memory and the SQLite store, values read back after a close or a SIGKILL, a file of junk in the
 * store's place, and a data folder that cannot be used. The fixture's open() works on one path in
 * a temporary folder, so a test can open it again to see what an earlier store left on disk. The
 * earlier store is closed first, by its scope, by reset() or by the end of its process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
  protected:
    std::unique_ptr<engine::SqliteStore> open() {
        std::string error;
        auto s = engine::SqliteStore::open(dir / "prefs.sqlite3", log, error);
        // EXPECT, since ASSERT_* does not compile in a function that returns a value; after a
        // failed open the caller gets a null pointer.
        EXPECT_TRUE(s) << error;
        return s;
    }
    test_support::TempFolder temp{"upmerge-store"};
    // Taken from temp, so temp has to stay declared above it: members are initialised in order of
    // declaration.
    const fs::path& dir = temp.path();
    engine::Log log;
};

// Both stores behave the same to the game.
template <class Make>
void checkTypesAndDefaults(Make make) {
    // Has to start empty, as the first checks expect the defaults.
    auto store = make();
    EXPECT_FALSE(store->has("missing"));
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getFloat("missing"), 0.0f);
    EXPECT_EQ(store->getString("missing"), "");
    store->setInt("i", -7);
    store->setFloat("f", 999999995904.0f);
    store->setString("s", "Oyun_Ekrani");
    EXPECT_TRUE(store->has("i"));
    EXPECT_EQ(store->getInt("i"), -7);
    EXPECT_EQ(store->getFloat("f"), 999999995904.0f);
    EXPECT_EQ(store->getString("s"), "Oyun_Ekrani");
    EXPECT_EQ(store->getFloat("i"), 0.0f) << "a key read as another type reads as the default";
    store->deleteAll();
    EXPECT_FALSE(store->has("i"));
    EXPECT_EQ(store->getString("s"), "");
}

TEST_F(StoreTest, TypesDefaultsAndDeleteAll) {
    checkTypesAndDefaults([] { return std::make_unique<engine::MemoryStore>(); });
    checkTypesAndDefaults([this] { return open(); });
}

TEST_F(StoreTest, ValuesSurviveCloseAndReopenExactly) {
    {
        auto s = open();
        s->setFloat("elmasrak", 500.0f);
        // The smallest normal float: text with six decimals would bring it back as 0.
        s->setFloat("tiny", 1.17549435e-38f);
        s->setInt("min", INT32_MIN);
        s->setString("utf8", "Combo x3 — ✓");
        EXPECT_TRUE(s->commit());
        s->setInt("late", 5);  // not committed: the destructor commits it
    }
    auto s = open();
    EXPECT_EQ(s->getFloat("elmasrak"), 500.0f);
    EXPECT_EQ(s->getFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(s->getInt("min"), INT32_MIN);
    EXPECT_EQ(s->getString("utf8"), "Combo x3 — ✓");
    EXPECT_EQ(s->getInt("late"), 5);
    // Clearing and setting go into one commit, and their order must hold: the old rows go, the key
    // set afterwards stays.
    s->deleteAll();
    s->setInt("kept", 1);
    ASSERT_TRUE(s->commit());
    s.reset();
    auto again = open();
    EXPECT_FALSE(again->has("elmasrak"));
    EXPECT_EQ(again->getInt("kept"), 1);
}

TEST_F(StoreTest, KeysSetInAFrameSurviveKillRightAfterIt) {
    // The kill needs a process of its own. The child leaves by _exit or the signal, because
    // returning would run the rest of the tests a second time.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Runtime::Options o;
        o.data = engine::DataFolder(dir);
        engine::Runtime rt(o);
        rt.registerScene("s", [](engine::Runtime&, engine::Object&) {});
        std::string error;
        if (!rt.start("s", error)) _exit(3);
        rt.prefs().setInt("kayitlioyun", 1);
        rt.prefs().setFloat("kpuanrak", 1234.0f);
        rt.frame(1.0f / 60);  // the frame's end commits
        raise(SIGKILL);       // no destructor, no flush: as the OS kills an app
        _exit(4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An exit status of 3 means the runtime did not start, 4 that the signal did not end the
    // child.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    auto s = open();
    EXPECT_EQ(s->getInt("kayitlioyun"), 1);
    EXPECT_EQ(s->getFloat("kpuanrak"), 1234.0f);
}

TEST_F(StoreTest, AFileThatIsNotADatabaseIsKeptAsideAndAFreshOneStarts) {
    {
        // The inner scope closes the stream, so all 4096 bytes are in the file before the store
        // opens it.
        std::ofstream junk(dir / "prefs.sqlite3", std::ios::binary);
        junk << std::string(4096, 'x');
    }
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->has("anything"));
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3.corrupt-1"));
    auto lines = log.drain();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("was damaged (file is not a database)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("0 keys (the rest did not read)"), std::string::npos) << lines[0];
    EXPECT_TRUE(s->recovered()) << "a store was there: this is no first run";
    s->setInt("k", 2);
    EXPECT_TRUE(s->commit());
}

TEST_F(StoreTest, UnusableDataFolderIsAClearErrorNotACrash) {
    engine::Runtime::Options o;
    o.data = engine::DataFolder(dir / "no" / "such" / "folder");
    engine::Runtime rt(o);
    rt.registerScene("s", [](engine::Runtime&, engine::Object&) {});
    std::string error;
    EXPECT_FALSE(rt.start("s", error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

    fs::path file = dir / "plain-file";
    // The temporary stream closes at the end of this statement, so the file exists before the
    // runtime looks at it.
    std::ofstream(file) << "x";
    engine::Runtime::Options o2;
    o2.data = engine::DataFolder(file);
    engine::Runtime rt2(o2);
    rt2.registerScene("s", [](engine::Runtime&, engine::Object&) {});
    EXPECT_FALSE(rt2.start("s", error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

}  // namespace
