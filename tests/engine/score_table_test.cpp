// The leaderboards' table: ranking, a player's own best, and the SQLite table in the store's own
// file, which a damaged or missing table does not stop.
#include "engine/score_table.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> ranking(engine::ScoreTable& t, const std::string& board, int n = 10) {
    std::vector<std::string> out;
    for (const auto& r : t.best(board, n))
        out.push_back(std::to_string(r.rank) + " " + r.row.name + " " +
                      std::to_string(r.row.score));
    return out;
}

class ScoreTableTest : public ::testing::Test {
  protected:
    std::unique_ptr<engine::SqliteStore> open() {
        std::string error;
        auto s = engine::SqliteStore::open(temp / "prefs.sqlite3", log, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    // Runs SQL on the store's file behind the game's back, as a damaged disk or a hand edit would.
    void tamper(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((temp / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK)
            << (msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(db);
    }
    std::vector<std::string> lines() { return log.drain(); }

    test_support::TempFolder temp{"upmerge-scores"};
    engine::Log log;
};

// Both tables rank alike: highest first, equal scores in report order, boards apart.
void checkRanking(engine::ScoreTable& t) {
    for (auto [score, name] : std::vector<std::pair<int64_t, const char*>>{
             {150, "ali"}, {900, "ayse"}, {150, "can"}, {int64_t{1} << 40, "deniz"}, {40, "ali"}})
        ASSERT_TRUE(t.add({"best", score, name, 1000 + score}));
    ASSERT_TRUE(t.add({"other", 5000, "ali", 1}));
    EXPECT_EQ(ranking(t, "best"), (std::vector<std::string>{"1 deniz 1099511627776", "2 ayse 900",
                                                            "3 ali 150", "4 can 150", "5 ali 40"}));
    EXPECT_EQ(ranking(t, "best", 2).size(), 2u);
    engine::RankedScore own = t.bestOf("best", "ali");
    EXPECT_EQ(own.rank, 3);
    EXPECT_EQ(own.row.score, 150);
    EXPECT_EQ(own.row.time, 1150);
    EXPECT_EQ(t.bestOf("best", "can").rank, 4) << "an equal score reported later ranks lower";
    EXPECT_EQ(t.bestOf("best", "nobody").rank, 0);
    EXPECT_EQ(t.bestOf("missing", "ali").rank, 0);
    EXPECT_TRUE(t.best("missing", 10).empty());
}

TEST_F(ScoreTableTest, BothTablesRankHighestFirstAndEqualScoresInReportOrder) {
    engine::MemoryScoreTable memory;
    checkRanking(memory);
    auto store = open();
    checkRanking(store->scores());
}

TEST_F(ScoreTableTest, ScoresLiveInTheStoresOwnFileAndOutliveItsKeys) {
    {
        auto store = open();
        ASSERT_TRUE(store->scores().add({"best", 70, "ali", 5}));
        store->setInt("ilkoyun", 1);
        store->deleteAll();  // the first-run reset of the game's keys
    }
    EXPECT_TRUE(lines().empty()) << "a new store's table is no news";
    auto store = open();
    EXPECT_EQ(ranking(store->scores(), "best"), (std::vector<std::string>{"1 ali 70"}));
    EXPECT_TRUE(lines().empty());
}

// The store's connection may close (a full disk) or be replaced by one to a fresh file (damage a
// write found): the table follows it, and no score is lost on the way.
TEST_F(ScoreTableTest, FollowsTheStoresConnectionAndKeepsScoresThatCannotBeWrittenYet) {
    const auto file = temp / "prefs.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    engine::SqliteScoreTable table(&db, file, log, true);
    EXPECT_TRUE(lines().empty()) << "a brand-new store's table is no news";
    ASSERT_TRUE(table.add({"best", 300, "ali", 1}));

    // No connection: the file is read as it stands, and a new score waits in memory.
    sqlite3_close(db);
    db = nullptr;
    EXPECT_FALSE(table.add({"best", 500, "can", 2})) << "waits: not stored yet";
    EXPECT_FALSE(table.add({"best", 300, "deniz", 3}));
    EXPECT_EQ(ranking(table, "best"),
              (std::vector<std::string>{"1 can 500", "2 ali 300", "3 deniz 300"}));
    EXPECT_EQ(table.bestOf("best", "deniz").rank, 3) << "after the equal score reported before it";
    EXPECT_EQ(table.bestOf("best", "ali").rank, 2);

    // A fresh file in its place: its table is made (and said), then what waited is written.
    std::filesystem::rename(file, temp / "damaged");
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    table.reconnected();
    EXPECT_EQ(ranking(table, "best"), (std::vector<std::string>{"1 can 500", "2 deniz 300"}));
    std::vector<std::string> logged = lines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("was missing; started an empty one"), std::string::npos);
    sqlite3_close(db);
    db = nullptr;
    // The fresh file as a new process reads it.
    sqlite3* again = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &again), SQLITE_OK);
    engine::SqliteScoreTable reread(&again, file, log, false);
    EXPECT_EQ(ranking(reread, "best"), (std::vector<std::string>{"1 can 500", "2 deniz 300"}));
    sqlite3_close(again);
}

TEST_F(ScoreTableTest, AScoreThatMeetsABusyDatabaseWaitsWithoutStallingAndIsWrittenLater) {
    auto store = open();
    store->setInt("ilkoyun", 1);
    ASSERT_TRUE(store->commit());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((temp / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store->scores().add({"best", 800, "ali", 1})) << "waits: not stored yet";
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5)
        << "a frame never waits long on another process";
    EXPECT_EQ(ranking(store->scores(), "best"), (std::vector<std::string>{"1 ali 800"}))
        << "counted while it waits";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(store->scores().bestOf("best", "ali").rank, 1);  // written now
    store.reset();
    store = open();
    EXPECT_EQ(ranking(store->scores(), "best"), (std::vector<std::string>{"1 ali 800"}));
}

// An insert the table refuses (here a trigger refuses them while a row of "refusing" exists): the
// score is not answered as stored, the log says it waits, and the store's next commit writes it.
TEST_F(ScoreTableTest, AScoreTheTableRefusesSaysSoAndIsStoredByALaterWrite) {
    auto store = open();
    store->setInt("ilkoyun", 1);
    ASSERT_TRUE(store->commit());
    tamper(
        "CREATE TABLE refusing(x); INSERT INTO refusing VALUES(1); CREATE TRIGGER refuse BEFORE "
        "INSERT ON leaderboard WHEN EXISTS (SELECT 1 FROM refusing) BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    lines();
    EXPECT_FALSE(store->scores().add({"best", 800, "ali", 1})) << "not stored: not taken";
    std::vector<std::string> logged = lines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("not stored yet and waits for a later write: refused"),
              std::string::npos)
        << logged[0];
    EXPECT_EQ(ranking(store->scores(), "best"), (std::vector<std::string>{"1 ali 800"}))
        << "counted while it waits";

    tamper("DELETE FROM refusing");
    store->setInt("kayitlioyun", 1);
    ASSERT_TRUE(store->commit());  // any later write, before anything asks the table again
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((temp / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM leaderboard WHERE name = 'ali'", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 1) << "written by the commit";
    sqlite3_finalize(q);
    sqlite3_close(db);
    logged = lines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("the scores that waited are stored now"), std::string::npos);
    EXPECT_TRUE(store->scores().add({"best", 900, "can", 2}));
}

struct DamageCase {
    const char* name;
    const char* sql;  // run on a store that holds two good scores, 300 and 200
    const char* logged;
    std::vector<std::string> kept;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedTable : public ScoreTableTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedTable, IsRebuiltWithALogLineKeepingWhatStillReads) {
    const DamageCase& c = GetParam();
    {
        auto store = open();
        store->setInt("ilkoyun", 1);  // a store in use, whose missing table is news
        ASSERT_TRUE(store->scores().add({"best", 300, "ali", 1}));
        ASSERT_TRUE(store->scores().add({"best", 200, "can", 2}));
    }
    tamper(c.sql);
    lines();
    auto store = open();
    std::vector<std::string> logged = lines();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(c.logged), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("prefs.sqlite3"), std::string::npos) << logged[0];
    EXPECT_EQ(ranking(store->scores(), "best"), c.kept);
    // The table takes scores again, and they last.
    ASSERT_TRUE(store->scores().add({"best", 250, "ali", 3}));
    EXPECT_EQ(store->getInt("ilkoyun"), 1) << "the keys are untouched";
    store.reset();
    store = open();
    EXPECT_TRUE(lines().empty()) << "rebuilt once, good from then on";
    const int64_t best = c.kept.empty() ? 250 : 300;
    EXPECT_EQ(store->scores().bestOf("best", "ali").row.score, best);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTable,
    ::testing::Values(
        DamageCase{"Missing", "DROP TABLE leaderboard", "was missing; started an empty one", {}},
        DamageCase{"OtherColumns",
                   "DROP TABLE leaderboard; CREATE TABLE leaderboard (who TEXT, points REAL); "
                   "INSERT INTO leaderboard VALUES ('x', 1.5)",
                   "columns are not those of a leaderboard); rebuilt it, keeping 0 of 1 score",
                   {}},
        DamageCase{"WrongKindsOfValues",
                   "ALTER TABLE leaderboard RENAME TO old; CREATE TABLE leaderboard (id INTEGER "
                   "PRIMARY KEY, board TEXT NOT NULL, score INTEGER NOT NULL, name TEXT NOT NULL, "
                   "time INTEGER NOT NULL); INSERT INTO leaderboard SELECT * FROM old; DROP TABLE "
                   "old; INSERT INTO leaderboard(board, score, name, time) VALUES ('best', "
                   "'lots', 'eve', 3), ('best', 100, 'fay', 'soon')",
                   // A time that does not read is kept as unknown: the score is what counts.
                   "2 rows hold values of the wrong kind); rebuilt it, keeping 3 of 4 scores",
                   {"1 ali 300", "2 can 200", "3 fay 100"}},
        DamageCase{"ADroppedColumn",
                   "ALTER TABLE leaderboard DROP COLUMN time",
                   "columns are not those of a leaderboard); rebuilt it, keeping 2 of 2 scores",
                   {"1 ali 300", "2 can 200"}},
        DamageCase{"AViewInItsPlace",
                   "DROP TABLE leaderboard; CREATE VIEW leaderboard AS SELECT 1 AS score",
                   "is a view, not a table",
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
