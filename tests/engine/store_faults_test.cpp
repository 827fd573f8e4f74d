// The settings store under faults: values of the wrong type or out of range, another process
// holding the database, and files that are no database at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class StoreFaults : public ::testing::Test {
  protected:
    std::unique_ptr<engine::SqliteStore> open() {
        std::string error;
        auto s = engine::SqliteStore::open(file, log, error);
        EXPECT_TRUE(s) << error;
        if (s) s->setClock(&clock);
        return s;
    }
    // A second connection, as another process (a backup tool, a second copy of the game)
    // would hold one.
    sqlite3* other() {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        return db;
    }
    void sql(sqlite3* db, const std::string& s) {
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, &msg), SQLITE_OK)
            << (msg ? msg : "") << " in " << s;
        sqlite3_free(msg);
    }
    std::vector<std::string> linesWith(const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& l : log.pending())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    engine::Log log;
    engine::Time clock;
    test_support::TempFolder temp{"upmerge-store-faults"};
    const fs::path file = temp.path() / "prefs.sqlite3";
};

struct StoredRow {
    const char* name;
    const char* row;  // type and value, as SQL
    const char* says;
};
void PrintTo(const StoredRow& r, std::ostream* os) {
    *os << r.name;
}

class StoredValues : public StoreFaults, public ::testing::WithParamInterface<StoredRow> {};

// A row that does not hold what its type says reads as the caller's fallback, whatever it is
// read as, with one line naming the key; the key is still there (so a first-run check that
// only asks whether it exists does not wipe the store).
TEST_P(StoredValues, ReadAsTheFallbackWithOneLineNamingTheKey) {
    const StoredRow& c = GetParam();
    open().reset();  // creates the table
    sqlite3* db = other();
    sql(db, std::string("INSERT INTO prefs VALUES('kayitlioyun', ") + c.row + ")");
    sqlite3_close(db);

    auto s = open();
    ASSERT_TRUE(s->has("kayitlioyun"));
    EXPECT_EQ(s->getInt("kayitlioyun", 7), 7);
    EXPECT_EQ(s->getFloat("kayitlioyun", 7.5f), 7.5f);
    EXPECT_EQ(s->getString("kayitlioyun", "seven"), "seven");
    EXPECT_EQ(s->getInt("kayitlioyun", 7), 7);
    const auto lines = linesWith("\"kayitlioyun\"");
    ASSERT_EQ(lines.size(), 1u) << "one line per key, however often it is read";
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("read as 7"), std::string::npos) << lines[0];

    s->setInt("kayitlioyun", 1);  // a value set by the game is good again
    EXPECT_EQ(s->getInt("kayitlioyun", 7), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoredValues,
    ::testing::Values(StoredRow{"int_beyond_32_bits", "0, 4294967297", "an int outside 32 bits"},
                      StoredRow{"int_below_32_bits", "0, -2147483649", "an int outside 32 bits"},
                      StoredRow{"text_for_an_int", "0, '1'", "text where an int belongs"},
                      StoredRow{"real_for_an_int", "0, 1.5", "a real number where an int belongs"},
                      StoredRow{"infinite_float", "1, 1e999", "a float that is not finite"},
                      StoredRow{"float_beyond_float", "1, 1e300", "a float that is not finite"},
                      StoredRow{"nan_float_stored_as_null", "1, NULL",
                                "no value where a float belongs"},
                      StoredRow{"blob_for_a_float", "1, x'00ff'", "a blob where a float belongs"},
                      StoredRow{"null_for_a_string", "2, NULL", "no value where a string belongs"},
                      StoredRow{"unknown_type", "9, 1", "no known type"},
                      StoredRow{"text_type", "'int', 1", "no known type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFaults, AValueOfAnotherTypeOrNotFiniteReadsAsTheFallback) {
    engine::MemoryStore s;
    s.setLog(&log);
    s.setString("kayitlioyun", "1");
    s.setFloat("kuebsayi", std::numeric_limits<float>::infinity());
    s.setFloat("kpuanrak", std::nanf(""));
    EXPECT_EQ(s.getInt("kayitlioyun", 0), 0);
    EXPECT_EQ(s.getFloat("kuebsayi", 32.0f), 32.0f);
    EXPECT_EQ(s.getFloat("kpuanrak", 0.0f), 0.0f);
    EXPECT_EQ(linesWith("\"kayitlioyun\" holds a string, not an int; read as 0").size(), 1u);
    EXPECT_EQ(linesWith("\"kuebsayi\" holds a float that is not finite; read as 32").size(), 1u);
    EXPECT_EQ(linesWith("\"kpuanrak\"").size(), 1u);
}

// Before, each commit waited the store's 2 s busy timeout, and a frame that changed a setting
// froze for that long while another process held the database.
TEST_F(StoreFaults, ABusyDatabaseFailsACommitAtOnceAndKeepsEveryChange) {
    auto s = open();
    s->setInt("goversayi", 1);
    ASSERT_TRUE(s->commit());

    sqlite3* db = other();
    sql(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('theirs', 0, 5)");
    const auto start = std::chrono::steady_clock::now();
    int failed = 0;
    for (int frame = 0; frame < 10; ++frame) {
        s->setInt("goversayi", 2 + frame);
        s->setFloat("elmasrak", 100.0f + static_cast<float>(frame));
        failed += !s->commit();
        clock.advance(1.0f / 60);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(failed, 10);
    EXPECT_LT(seconds, 1.0) << "ten frames against a held database";
    EXPECT_TRUE(s->dirty());
    EXPECT_EQ(s->getInt("goversayi"), 11);
    EXPECT_EQ(linesWith("commit failed").size(), 1u) << "logged once, not every frame";

    sql(db, "COMMIT");
    sqlite3_close(db);
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(linesWith("saved again after 10 failed commits").size(), 1u);
    s.reset();
    auto again = open();
    EXPECT_EQ(again->getInt("goversayi"), 11);
    EXPECT_EQ(again->getFloat("elmasrak"), 109.0f);
    EXPECT_EQ(again->getInt("theirs"), 5);
}

TEST_F(StoreFaults, AFailingCommitIsLoggedOnceAMinute) {
    auto s = open();
    sqlite3* db = other();
    sql(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('theirs', 0, 5)");
    s->setInt("k", 1);
    // Three minutes of tries, one a second.
    for (int second = 0; second < 3 * 60; ++second) {
        s->commit();
        clock.advance(1.0f);
    }
    EXPECT_EQ(linesWith("commit failed").size(), 3u);
    sql(db, "ROLLBACK");
    sqlite3_close(db);
}

TEST_F(StoreFaults, WorkAfterACommitWaitsForOneThatSucceeds) {
    auto s = open();
    int ran = 0;
    s->afterCommit([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "nothing pending: at once";

    sqlite3* db = other();
    sql(db, "BEGIN IMMEDIATE");
    s->setInt("k", 1);
    s->afterCommit([&] { ++ran; });
    EXPECT_FALSE(s->commit());
    EXPECT_EQ(ran, 1);
    sql(db, "COMMIT");
    sqlite3_close(db);
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(s->commit());
    EXPECT_EQ(ran, 2) << "once";
}

// SQLite would open a FIFO and wait on it for ever.
TEST_F(StoreFaults, WhatIsNotAFileIsMovedAsideAndAFreshStoreStarts) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    fs::path wal = file;
    wal += "-wal";
    ASSERT_EQ(::mkfifo(wal.c_str(), 0644), 0);
    auto s = open();
    ASSERT_TRUE(s);
    s->setInt("k", 1);
    EXPECT_TRUE(s->commit());
    fs::path aside = file;
    aside += ".corrupt-1";
    EXPECT_TRUE(fs::is_fifo(aside));
    EXPECT_EQ(linesWith("not a regular file").size(), 2u);
}

TEST_F(StoreFaults, AFolderInPlaceOfTheStoreIsAClearError) {
    fs::create_directories(file / "inside");
    std::string error;
    EXPECT_FALSE(engine::SqliteStore::open(file, log, error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(file / "inside"));
}

TEST_F(StoreFaults, EveryDamagedStoreIsKeptUpToTheNewestTen) {
    for (int i = 1; i <= 11; ++i) {
        std::ofstream(file, std::ios::binary) << std::string(4096, static_cast<char>('a' + i));
        ASSERT_TRUE(open());
    }
    for (int n = 1; n <= 10; ++n) {
        fs::path p = file;
        p += ".corrupt-" + std::to_string(n);
        ASSERT_TRUE(fs::exists(p)) << p;
        std::ifstream in(p, std::ios::binary);
        EXPECT_EQ(in.get(), 'a' + 12 - n) << "the newest first: " << p;
    }
    fs::path eleventh = file;
    eleventh += ".corrupt-11";
    EXPECT_FALSE(fs::exists(eleventh));
}

// Found by the bad-store torture: a header that names a schema format SQLite does not know
// is "unsupported file format", not "not a database", and stopped the game from starting.
TEST_F(StoreFaults, ADatabaseOfAnUnknownFormatIsMovedAsideToo) {
    {
        auto s = open();
        s->setInt("k", 1);
        ASSERT_TRUE(s->commit());
    }
    {
        std::fstream db(file, std::ios::in | std::ios::out | std::ios::binary);
        db.seekp(47);  // the low byte of the schema format number, 1 to 4
        db.put(9);
    }
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->has("k"));
    EXPECT_EQ(linesWith("unsupported file format").size(), 1u);
}

}  // namespace
