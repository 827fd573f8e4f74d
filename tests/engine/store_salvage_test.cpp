// A damaged store loses only what no longer reads: its rows go to a new store, the damaged file is
// kept aside, and the log says what was kept. Start-up reads the same few pages however long the
// leaderboard is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/prefs.h"
#include "support/page_cache.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ranking(engine::ScoreTable& t) {
    std::vector<std::string> out;
    for (const auto& r : t.best("best", 10))
        out.push_back(std::to_string(r.rank) + " " + r.row.name + " " +
                      std::to_string(r.row.score));
    return out;
}

int64_t one(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr);
    const int64_t v = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
    sqlite3_finalize(q);
    return v;
}

class StoreSalvage : public ::testing::Test {
  protected:
    std::unique_ptr<engine::SqliteStore> open() {
        std::string error;
        auto s = engine::SqliteStore::open(file, log, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    // A player's store: the keys of a few games and three scores, closed (so all in one file).
    void storeOfAPlayer() {
        auto s = open();
        s->setInt("ilkoyun", 1);
        s->setInt("kayitlioyun", 1);
        s->setFloat("elmasrak", 4321);
        s->setFloat("rekorrak", 300);
        s->setString("ekran", "Ana_Ekran");
        ASSERT_TRUE(s->commit());
        ASSERT_TRUE(s->scores().add({"best", 300, "ali", 1}));
        ASSERT_TRUE(s->scores().add({"best", 200, "can", 2}));
        ASSERT_TRUE(s->scores().add({"best", 100, "ali", 3}));
    }
    // `n` more scores of other players, all below the player's own.
    void fill(int n) {
        if (n == 0) return;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(n) +
            ") INSERT INTO leaderboard(board, score, name, time) SELECT 'best', i % 97, "
            "'player' || (i % 31), i FROM n";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    int64_t pages() {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        const int64_t n = one(db, "PRAGMA page_count");
        sqlite3_close(db);
        return n;
    }
    // Zeroes the first page of a table or index, as a bad sector would leave it.
    void damagePageOf(const std::string& name) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const int64_t page =
            one(db, "SELECT rootpage FROM sqlite_schema WHERE name = '" + name + "'");
        const int64_t size = one(db, "PRAGMA page_size");
        sqlite3_close(db);
        ASSERT_GT(page, 1);
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((page - 1) * size);
        f << std::string(static_cast<size_t>(size), '\0');
    }
    std::vector<std::string> linesWith(const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& l : log.pending())
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
    fs::path aside(int n) const {
        return fs::path(file.string() + ".corrupt-" + std::to_string(n));
    }

    engine::Log log;
    test_support::TempFolder temp{"upmerge-salvage"};
    const fs::path file = temp.path() / "prefs.sqlite3";
};

}  // namespace

struct IndexDamage {
    const char* name;
    int extraScores;  // scores beside the player's three, by other names
};
void PrintTo(const IndexDamage& c, std::ostream* os) {
    *os << c.name;
}

class DamagedIndex : public StoreSalvage, public ::testing::WithParamInterface<IndexDamage> {};

// Damage confined to the leaderboard's index: a small store's check at open finds it, a large
// one's first read of the leaderboard. Either way the store is checked in full and replaced by
// what still reads, which is every key and every score.
TEST_P(DamagedIndex, LosesNoKeyAndNoScore) {
    const IndexDamage& c = GetParam();
    storeOfAPlayer();
    fill(c.extraScores);
    damagePageOf("leaderboard_rank");
    auto s = open();
    EXPECT_EQ(s->getFloat("elmasrak"), 4321.0f);
    EXPECT_EQ(s->getFloat("rekorrak"), 300.0f);
    EXPECT_EQ(s->scores().bestOf("best", "ali").row.score, 300);
    EXPECT_EQ(s->scores().bestOf("best", "can").row.score, 200);
    EXPECT_TRUE(fs::exists(aside(1))) << "the damaged file is kept";
    ASSERT_EQ(linesWith("was damaged").size(), 1u);
    EXPECT_EQ(linesWith("kept it as " + aside(1).string()).size(), 1u);
    const std::string scores = std::to_string(3 + c.extraScores);
    EXPECT_EQ(linesWith("5 keys, " + scores + " of " + scores + " scores").size(), 1u)
        << log.pending().front();
    EXPECT_TRUE(s->recovered());
    // A write after the replacement lands in the new file, and it is whole from then on.
    s->setFloat("elmasrak", 4421);
    ASSERT_TRUE(s->commit());
    ASSERT_TRUE(s->scores().add({"best", 250, "deniz", 4}));
    s.reset();
    log.drain();
    s = open();
    EXPECT_EQ(s->getFloat("elmasrak"), 4421.0f);
    std::vector<std::string> best = ranking(s->scores());
    best.resize(4);
    EXPECT_EQ(best,
              (std::vector<std::string>{"1 ali 300", "2 deniz 250", "3 can 200", "4 ali 100"}));
    EXPECT_TRUE(log.pending().empty());
    EXPECT_FALSE(s->recovered());
}

INSTANTIATE_TEST_SUITE_P(Stores, DamagedIndex,
                         ::testing::Values(IndexDamage{"SmallFoundAtOpen", 0},
                                           IndexDamage{"LargeFoundAtTheFirstRead", 30000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage in the keys' own table: found at start; every score still reads, and what of the keys
// does not is said.
TEST_F(StoreSalvage, ADamagedKeysTableKeepsEveryScoreAndSaysTheKeysAreLost) {
    storeOfAPlayer();
    damagePageOf("prefs");
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->recovered()) << "a store that lost keys is no first run";
    EXPECT_FALSE(s->has("elmasrak"));
    EXPECT_EQ(ranking(s->scores()),
              (std::vector<std::string>{"1 ali 300", "2 can 200", "3 ali 100"}));
    EXPECT_TRUE(fs::exists(aside(1)));
    EXPECT_EQ(linesWith("0 keys (the rest did not read), 3 of 3 scores").size(), 1u)
        << (log.pending().empty() ? "" : log.pending().front());
}

TEST_F(StoreSalvage, AStoreThatIsALinkToAGoodDatabaseIsThatDatabase) {
    const fs::path real = temp / "elsewhere.sqlite3";
    {
        std::string error;
        auto s = engine::SqliteStore::open(real, log, error);
        s->setFloat("elmasrak", 4321);
        ASSERT_TRUE(s->commit());
    }
    fs::create_symlink(real, file);
    auto s = open();
    EXPECT_EQ(s->getFloat("elmasrak"), 4321.0f);
    EXPECT_FALSE(fs::exists(aside(1)));
    EXPECT_TRUE(log.pending().empty()) << log.pending().front();
    EXPECT_FALSE(s->recovered());
}

// A folder at the first name for a damaged copy: the copy goes to the next name, and the game
// starts.
TEST_F(StoreSalvage, AFolderAtTheNameOfACopyIsPassedOver) {
    fs::create_directories(aside(1) / "inside");
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(fs::exists(aside(1) / "inside")) << "the folder is not ours to move";
    EXPECT_EQ(test_support::readText(aside(2)), std::string(4096, 'x'));
    EXPECT_EQ(linesWith("kept it as " + aside(2).string()).size(), 1u);
}

// Start-up of a store too large for the full check reads its keys' pages, not the leaderboard's:
// with twice the scores it reads no more of the file.
TEST_F(StoreSalvage, OpeningALargeStoreReadsTheSamePagesWhateverTheLeaderboardHolds) {
    auto pagesReadAtOpen = [&](int scores) {
        fs::remove(file);
        {
            auto s = open();
            s->setInt("ilkoyun", 1);
            EXPECT_TRUE(s->commit());
        }
        fill(scores);
        EXPECT_GT(pages(), engine::SqliteStore::kFullCheckPages);
        page_cache::Disk disk(temp.path(), temp / "disk");
        page_cache::PageCacheVfs vfs(disk);
        auto s = open();
        EXPECT_EQ(s->getInt("ilkoyun"), 1);
        return vfs.reads();
    };
    const int fewer = pagesReadAtOpen(30000);
    const int more = pagesReadAtOpen(60000);
    EXPECT_EQ(more, fewer) << fewer << " reads with 30,000 scores, " << more << " with 60,000";
}

// A "prefs" that is an endless recursive view would keep the game's start busy for ever: the
// file is set aside with the view unread, and a new store opens at once.
TEST_F(StoreSalvage, AStoreWhosePrefsIsAnEndlessViewIsSetAsideUnread) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE VIEW prefs AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                           "SELECT i + 1 FROM n) SELECT 'k' || i AS key, 'int' AS type, i AS "
                           "value FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->all().empty());
    EXPECT_TRUE(fs::exists(aside(1)));
    EXPECT_EQ(linesWith("is a view, not a table").size(), 1u);
}
