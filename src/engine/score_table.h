#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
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
    // Keeps a score. True once it is stored; false when it could not be stored yet (the table
    // says why in the log): it is counted in every answer all the same and waits for a later
    // write, as long as the process lives.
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

// The table "leaderboard" of the settings store's database, beside its keys. It follows the
// store's connection, which may close (a full disk) or move to a fresh file (damage found by a
// write): the table of each new connection (the store says when) is checked before use, and one
// that is missing, or whose columns or values are not what this table writes, is rebuilt with a log
// line (keeping the rows that can still be read). A score that cannot be written yet (a full disk,
// a database held by another process, an insert refused) waits in memory, is counted in every
// answer, and is tried again at every later write, the store's commits included, until the
// database takes it; while the store has no connection the file is read as it stands.
class SqliteScoreTable : public ScoreTable {
  public:
    // `db` is the store's connection, read at each call. `quiet`: a brand-new store, whose
    // missing table is no news.
    SqliteScoreTable(::sqlite3* const* db, std::filesystem::path file, Log& log, bool quiet);
    // Writes what still waits, if the database takes it now.
    ~SqliteScoreTable() override;
    SqliteScoreTable(const SqliteScoreTable&) = delete;
    SqliteScoreTable& operator=(const SqliteScoreTable&) = delete;

    bool add(const ScoreRow& row) override;
    std::vector<RankedScore> best(const std::string& board, int count) override;
    RankedScore bestOf(const std::string& board, const std::string& name) override;
    // The store opened a new connection: its table is checked before the next use.
    void reconnected() { checked_ = false; }
    // Called when a read or a write finds the database damaged, with what was found; true when
    // the store has put a new connection (to what still read of it) in its place. The call that
    // met the damage is then made once more.
    void onDamage(std::function<bool(const std::string&)> replace) {
        replace_ = std::move(replace);
    }
    // The store wrote to the database: a good moment to write what waits.
    void retry() {
        if (!waiting_.empty()) ready();
    }

  private:
    // The connection to use, its table checked and what waits written; null when there is none
    // or its table cannot be made.
    ::sqlite3* ready();
    void flush(::sqlite3* db);
    // After a call that met damage: has the store replace the database; true when it did.
    bool recovered();
    ::sqlite3* const* db_;
    std::filesystem::path file_;
    Log& log_;
    bool quiet_;
    bool checked_ = false;           // the current connection's table has been checked
    bool usable_ = false;            // and can be used
    std::vector<ScoreRow> waiting_;  // reported, not yet in the database, in report order
    bool saidWaiting_ = false;       // the log has said that scores wait
    std::string damage_;             // what the last call found damaged; "" for none
    std::function<bool(const std::string&)> replace_;
};

// What copyReadableScores took over.
struct CopiedScores {
    int64_t kept = 0;
    int64_t seen = 0;   // rows read, kept or not
    bool whole = true;  // false: a page that does not read stopped the copy
};

// Copies into the leaderboard of `to` every row of the table `table` of `from` whose board, score
// and name read as a leaderboard keeps them, in report order, whatever else the table lacks or
// holds (a time that does not read is kept as 0, unknown). Reads the table itself, never an index.
CopiedScores copyReadableScores(::sqlite3* from, const std::string& table, ::sqlite3* to);

// Makes the leaderboard table and its index as SqliteScoreTable writes them.
bool createLeaderboard(::sqlite3* db, std::string& error);

}  // namespace engine
