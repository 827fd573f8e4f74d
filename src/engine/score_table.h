#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class Log;

// One reported score as a leaderboard keeps it.
struct ScoreRow {
    std::string board;  // the leaderboard's id
    int64_t score = 0;
    std::string name;  // the player's display name when the score was reported
    int64_t time = 0;  // when it was reported, seconds since 1970 (UTC); 0 when unknown
};

// A row with its place on its leaderboard: 1 for the best.
struct RankedScore {
    ScoreRow row;
    int rank = 0;
};

// Every score reported to the leaderboards, kept for good. A board is ranked by score, highest
// first; equal scores keep the order they were reported in, so the first to reach a score holds
// the higher place.
class ScoreTable {
  public:
    virtual ~ScoreTable() = default;
    // Keeps a score; false when it could not be kept (the table says why in the log).
    virtual bool add(const ScoreRow& row) = 0;
    // The best `count` scores of a board, ranked.
    virtual std::vector<RankedScore> best(const std::string& board, int count) = 0;
    // The best score of one name on a board with its place; rank 0 when the name has none.
    virtual RankedScore bestOf(const std::string& board, const std::string& name) = 0;
};

// For unit tests and for a database that cannot hold the table: lives in memory only.
class MemoryScoreTable : public ScoreTable {
  public:
    bool add(const ScoreRow& row) override;
    std::vector<RankedScore> best(const std::string& board, int count) override;
    RankedScore bestOf(const std::string& board, const std::string& name) override;

  private:
    std::vector<ScoreRow> ranked(const std::string& board) const;
    std::vector<ScoreRow> rows_;  // in the order reported
};

// The table "leaderboard" of the settings store's database, beside its keys. Opening checks the
// table: one that is missing, or whose columns or values are not what this table writes, is
// rebuilt with a log line (keeping the rows that can still be read) and play goes on.
class SqliteScoreTable : public ScoreTable {
  public:
    // `db` stays open for the table's life. `quiet`: a brand-new database, whose missing table is
    // no news. Falls back to a table in memory, with a log line, when the database cannot hold
    // one at all.
    static std::unique_ptr<ScoreTable> open(::sqlite3* db, const std::filesystem::path& file,
                                            Log& log, bool quiet);

    bool add(const ScoreRow& row) override;
    std::vector<RankedScore> best(const std::string& board, int count) override;
    RankedScore bestOf(const std::string& board, const std::string& name) override;

  private:
    SqliteScoreTable(::sqlite3* db, Log& log) : db_(db), log_(log) {}
    ::sqlite3* db_;
    Log& log_;
};

}  // namespace engine
