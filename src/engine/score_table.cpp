/*
 * Ranks scores per board, from a vector in memory or from a SQLite table plus a queue of rows it
 * has not taken yet. In the SQLite class, reads and writes pass through ready(), which checks or
 * rebuilds the table of a new connection and then flushes the queue in report order. Ranking
 * merges stored and queued rows, so a score counts before it is written. Corruption met on the way
 * is noted in damage_; recovered() hands that text to the store's callback, and the call is
 * repeated once on the new connection. Without a usable connection, reads fall back on the file
 * opened read-only.
 */
#include "engine/score_table.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/display_name.h"
#include "engine/log.h"
#include "engine/sqlite_exec.h"

namespace engine {

// Names are kept as one clean line (display_name.h), so a stored name is what is shown.
bool MemoryScoreTable::add(const ScoreRow& row) {
    rows_.push_back(row);
    // bestOf() cleans the name it is asked for in the same way, so a plain comparison finds the
    // row.
    rows_.back().name = cleanDisplayName(row.name);
    return true;
}

// Sorts a copy, so rows_ stays in report order. The sort must be stable: scores 50, 70, 50
// reported by A, B, C come out as B, A, C.
std::vector<ScoreRow> MemoryScoreTable::ranked(const std::string& board) const {
    std::vector<ScoreRow> out;
    for (const ScoreRow& r : rows_)
        if (r.board == board) out.push_back(r);
    std::stable_sort(out.begin(), out.end(),
                     [](const ScoreRow& a, const ScoreRow& b) { return a.score > b.score; });
    return out;
}

std::vector<RankedScore> MemoryScoreTable::best(const std::string& board, int count) {
    std::vector<RankedScore> out;
    for (const ScoreRow& r : ranked(board)) {
        // Tested before the push, so a count of zero or less gives an empty list.
        if (static_cast<int>(out.size()) >= count) break;
        out.push_back({r, static_cast<int>(out.size()) + 1});
    }
    return out;
}

// The first row with the name is its best one, since the list is already ranked, and its index
// plus one is its place. An unknown name gets the default result, rank 0.
RankedScore MemoryScoreTable::bestOf(const std::string& board, const std::string& raw) {
    const std::string name = cleanDisplayName(raw);
    std::vector<ScoreRow> all = ranked(board);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return {all[i], static_cast<int>(i) + 1};
    return {};
}

namespace {

// Without IF NOT EXISTS this fails while the name is taken, so rebuild() has to clear the name
// first. `id` is the rowid, which grows with each insert, and so it records report order. A change
// to the columns must be repeated in kColumns and kWellTyped.
constexpr const char* kCreate =
    "CREATE TABLE leaderboard (id INTEGER PRIMARY KEY, board TEXT NOT NULL, "
    "score INTEGER NOT NULL, name TEXT NOT NULL, time INTEGER NOT NULL) STRICT";
// Ranking reads a board from its best score down, in report order among equal scores.
constexpr const char* kIndex =
    "CREATE INDEX IF NOT EXISTS leaderboard_rank ON leaderboard(board, score DESC, id)";
// typeof() of a NULL is the text 'null', so a NULL value fails the test instead of making the
// whole condition NULL.
constexpr const char* kWellTyped =
    "typeof(board) = 'text' AND typeof(score) = 'integer' AND typeof(name) = 'text' AND "
    "typeof(time) = 'integer'";

// Owns one prepared statement. A failed prepare leaves it null and step() then answers
// SQLITE_ERROR, so callers can bind and step without asking ok() first. Parameters count from 1,
// columns from 0.
class Statement {
  public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s_, nullptr) != SQLITE_OK) s_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return s_ != nullptr; }
    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so a temporary string may be bound,
        // as the row copy below does.
        sqlite3_bind_text(s_, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int i, int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
    int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }
    int type(int col) const { return sqlite3_column_type(s_, col); }
    void reset() { sqlite3_reset(s_); }
    std::string text(int col) const {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        // A NULL column comes back as a null pointer, from which a std::string must not be built.
        return t ? t : "";
    }

  private:
    sqlite3_stmt* s_ = nullptr;
};

// The last call on `db` failed on a damaged file, not on the machine around it.
bool isDamage(sqlite3* db) {
    // Extended codes keep the primary code in the low byte: 779 (SQLITE_CORRUPT_INDEX) & 0xff is
    // 11, SQLITE_CORRUPT. Ask before another call on `db` replaces the code.
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Ignores ASCII case, because SQLite reports a column type as it was spelled when the table was
// made: "integer" is as good as "INTEGER".
bool sameWord(const std::string& a, const char* b) {
    return sqlite3_stricmp(a.c_str(), b) == 0;
}

// A single whole number a query answers; -1 when it cannot be asked.
int64_t count(sqlite3* db, const std::string& sql) {
    Statement q(db, sql);
    return q.step() == SQLITE_ROW ? q.integer(0) : -1;
}

// What kind of schema object holds the name "leaderboard": "" when none does.
std::string kindOfLeaderboard(sqlite3* db) {
    Statement q(db, "SELECT type FROM sqlite_schema WHERE name = 'leaderboard'");
    return q.step() == SQLITE_ROW ? q.text(0) : "";
}

// Why the table as it stands cannot be used as this table writes it; "" when it can.
std::string damage(sqlite3* db, const std::string& kind) {
    if (kind != "table") return "it is a " + kind + ", not a table";
    struct Column {
        const char* name;
        const char* type;
        bool notNull;
        int pk;
    };
    constexpr Column kColumns[] = {{"id", "INTEGER", false, 1},
                                   {"board", "TEXT", true, 0},
                                   {"score", "INTEGER", true, 0},
                                   {"name", "TEXT", true, 0},
                                   {"time", "INTEGER", true, 0}};
    Statement info(db, "PRAGMA table_info(leaderboard)");
    if (!info.ok()) return std::string("its columns cannot be read: ") + sqlite3_errmsg(db);
    size_t n = 0;
    int rc;
    while ((rc = info.step()) == SQLITE_ROW) {
        // The bound on n comes first: a sixth column arrives with n = 5 and is turned down before
        // kColumns[5] would be read.
        const bool expected = n < std::size(kColumns) && info.text(1) == kColumns[n].name &&
                              sameWord(info.text(2), kColumns[n].type) &&
                              (info.integer(3) != 0) == kColumns[n].notNull &&
                              info.integer(5) == kColumns[n].pk;
        if (!expected) return "its columns are not those of a leaderboard";
        ++n;
    }
    if (rc != SQLITE_DONE) return std::string("its columns cannot be read: ") + sqlite3_errmsg(db);
    // Catches a table that ends too early: one with only the first four columns matches throughout
    // and stops at n = 4.
    if (n != std::size(kColumns)) return "its columns are not those of a leaderboard";
    // A STRICT table (as this table makes it) holds no value of the wrong kind: reading every
    // row to find one would make each start as slow as the leaderboard is long.
    if (count(db,
              "SELECT strict FROM pragma_table_list WHERE schema = 'main' AND name = "
              "'leaderboard'") == 1)
        return "";
    int64_t bad =
        count(db, std::string("SELECT count(*) FROM leaderboard WHERE NOT (") + kWellTyped + ")");
    if (bad < 0) return std::string("its rows cannot be read: ") + sqlite3_errmsg(db);
    if (bad > 0)
        return std::to_string(bad) + (bad == 1 ? " row holds" : " rows hold") +
               " values of the wrong kind";
    return "";
}

// Puts a good table in place of a damaged one, keeping what of the old rows still reads well.
// Returns false with `error` set when it could not; nothing is changed then.
bool rebuild(sqlite3* db, const std::string& kind, int64_t& kept, int64_t& total,
             std::string& error) {
    kept = total = 0;
    // IMMEDIATE takes the write lock now, so a database held by another process fails here, before
    // a change and with no transaction to roll back.
    if (!sqliteExec(db, "BEGIN IMMEDIATE", error)) return false;
    bool ok = true;
    const bool old = kind == "table";
    if (old) {
        // The old table is moved aside because its rows are still needed while the new one takes
        // its name. A leftover of the same name would make the rename fail, so it goes first.
        ok = sqliteExec(db, "DROP TABLE IF EXISTS leaderboard_damaged", error) &&
             sqliteExec(db, "ALTER TABLE leaderboard RENAME TO leaderboard_damaged", error);
    } else if (kind == "view" || kind == "index" || kind == "trigger") {
        std::string what = kind == "view" ? "VIEW" : kind == "index" ? "INDEX" : "TRIGGER";
        ok = sqliteExec(db, "DROP " + what + " leaderboard", error);
    }
    ok = ok && sqliteExec(db, kCreate, error);
    if (ok && old) {
        // Source and target are the same connection, so the copy belongs to this transaction and a
        // rollback undoes it too.
        const CopiedScores copied = copyReadableScores(db, "leaderboard_damaged", db);
        kept = copied.kept;
        total = copied.seen;
        ok = sqliteExec(db, "DROP TABLE leaderboard_damaged", error);
    }
    // The index comes after the old table is dropped. A renamed table keeps its index, so
    // leaderboard_rank would still be taken, and IF NOT EXISTS would then skip making it without
    // an error.
    ok = ok && sqliteExec(db, kIndex, error) && sqliteExec(db, "COMMIT", error);
    if (!ok) {
        // The rollback reports into its own string, so `error` still holds the first cause.
        std::string ignored;
        sqliteExec(db, "ROLLBACK", ignored);
    }
    return ok;
}

// The store's file opened to read only, as it stands (the store has no connection of its own).
class ReadOnly {
  public:
    explicit ReadOnly(const std::filesystem::path& file) {
        const std::string uri = "file:" + file.string() + "?immutable=1";
        // The table must pass the check as it stands, since nothing can be rebuilt here. SQLite
        // usually hands out a handle even when opening fails, so it is closed on each of these
        // paths; the null left behind makes Ranking use the waiting rows alone.
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
                SQLITE_OK ||
            kindOfLeaderboard(db_) != "table" || !damage(db_, "table").empty()) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~ReadOnly() { sqlite3_close(db_); }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    sqlite3* get() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// Ranks `board` from the database's rows and the ones still waiting, which came after them.
class Ranking {
  public:
    // Copies the waiting rows of this board in queue order, so an index in waiting_ tells which of
    // two was reported first.
    Ranking(sqlite3* db, const std::vector<ScoreRow>& waiting, const std::string& board, Log& log)
        : db_(db), board_(board), log_(log) {
        for (const ScoreRow& r : waiting)
            if (r.board == board) waiting_.push_back(r);
    }

    // Takes the top `count` from the database and adds the board's waiting rows; a stored row
    // below that cut cannot reach the answer. With count 2, stored 90, 70, 60 and waiting 80, it
    // sorts 90, 70, 80 and returns 90, 80.
    std::vector<RankedScore> best(int count) {
        std::vector<ScoreRow> rows;
        if (db_) {
            Statement q(db_,
                        "SELECT score, name, time FROM leaderboard WHERE board = ?1 "
                        "ORDER BY score DESC, id LIMIT ?2");
            q.bind(1, board_).bind(2, static_cast<int64_t>(count));
            int rc;
            while ((rc = q.step()) == SQLITE_ROW)
                rows.push_back({board_, q.integer(0), q.text(1), q.integer(2)});
            if (rc != SQLITE_DONE) unreadable();
        }
        // Equal scores keep report order: the database's rows before the waiting ones.
        rows.insert(rows.end(), waiting_.begin(), waiting_.end());
        std::stable_sort(rows.begin(), rows.end(),
                         [](const ScoreRow& a, const ScoreRow& b) { return a.score > b.score; });
        std::vector<RankedScore> out;
        for (const ScoreRow& r : rows) {
            if (static_cast<int>(out.size()) >= count) break;
            out.push_back({r, static_cast<int>(out.size()) + 1});
        }
        return out;
    }

    // Finds the name's best row, gives it rank 1, then adds one for each row above it. With Ann 90
    // and Bob 80 stored and Cid 80 waiting, Cid has one better score and one earlier equal score
    // above him, so his rank is 3; Bob's is 2.
    RankedScore bestOf(const std::string& name) {
        // The name's best in the database (id: its place in report order) and among the waiting.
        RankedScore best;
        int64_t id = 0;
        int waitingAt = -1;
        if (db_) {
            Statement q(db_,
                        "SELECT id, score, time FROM leaderboard WHERE board = ?1 AND name = ?2 "
                        "ORDER BY score DESC, id LIMIT 1");
            q.bind(1, board_).bind(2, name);
            const int rc = q.step();
            if (rc == SQLITE_ROW) {
                id = q.integer(0);
                best = {{board_, q.integer(1), name, q.integer(2)}, 1};
            } else if (rc != SQLITE_DONE) {
                unreadable();
                return {};
            }
        }
        // Only a strictly higher score replaces the choice, so on a tie the stored row wins, and
        // then the earliest waiting one.
        for (size_t i = 0; i < waiting_.size(); ++i)
            if (waiting_[i].name == name &&
                (best.rank == 0 || waiting_[i].score > best.row.score)) {
                best = {waiting_[i], 1};
                waitingAt = static_cast<int>(i);
            }
        if (best.rank == 0) return {};
        const int64_t s = best.row.score;
        // Above it: every better score, and the equal ones reported before it.
        if (db_) {
            Statement above(db_,
                            "SELECT count(*) FROM leaderboard WHERE board = ?1 AND "
                            "(score > ?2 OR (score = ?2 AND id < ?3))");
            // A waiting row was reported after the stored ones, so INT64_MAX lets every stored
            // equal score count as above it. A stored row counts only equal scores with a smaller
            // id.
            above.bind(1, board_).bind(2, s).bind(3, waitingAt >= 0 ? INT64_MAX : id);
            if (above.step() != SQLITE_ROW) {
                unreadable();
                return {};
            }
            best.rank += static_cast<int>(above.integer(0));
        }
        // Equal waiting scores count only when the chosen row is itself waiting and stands behind
        // them; they all came later than a stored one.
        for (size_t i = 0; i < waiting_.size(); ++i)
            if (waiting_[i].score > s ||
                (waiting_[i].score == s && waitingAt >= 0 && static_cast<int>(i) < waitingAt))
                ++best.rank;
        return best;
    }

    // What a failed read found damaged: "" when the failure was of another kind.
    std::string damage;

  private:
    // Must run straight after the failed call, while the connection still holds its error. Damage
    // is left in `damage` for the caller to recover from; other failures go to the log.
    void unreadable() {
        if (isDamage(db_)) {
            damage = std::string("the leaderboard cannot be read: ") + sqlite3_errmsg(db_);
            return;
        }
        log_.once("leaderboard-read",
                  std::string("leaderboard: the scores cannot be read: ") + sqlite3_errmsg(db_));
    }
    // Null when there is no database to read; the waiting rows are then ranked alone.
    sqlite3* db_;
    std::string board_;
    Log& log_;
    std::vector<ScoreRow> waiting_;
};

}  // namespace

SqliteScoreTable::SqliteScoreTable(::sqlite3* const* db, std::filesystem::path file, Log& log,
                                   bool quiet)
    : db_(db), file_(std::move(file)), log_(log), quiet_(quiet) {
    // Checked at once, so what is wrong with it is said when the store opens.
    ready();
}

SqliteScoreTable::~SqliteScoreTable() {
    if (waiting_.empty()) return;
    // ready() flushes the queue as a side effect; what is still in it afterwards is lost.
    ready();
    if (!waiting_.empty())
        log_.info("leaderboard: " + std::to_string(waiting_.size()) +
                  (waiting_.size() == 1 ? " score" : " scores") +
                  " could not be stored before the game ended and " +
                  (waiting_.size() == 1 ? "is" : "are") + " lost");
}

::sqlite3* SqliteScoreTable::ready() {
    // Read afresh on each call, because the store may have closed or replaced its connection
    // since.
    sqlite3* db = *db_;
    if (!db) return nullptr;
    if (!checked_) {
        checked_ = true;
        usable_ = false;
        const std::string where = " in " + file_.string();
        const std::string kind = kindOfLeaderboard(db);
        // An empty `why` means the table can be used as it is; `kind` stays empty only when no
        // object was found, which decides between the two log lines below.
        std::string why = kind.empty() ? "missing" : damage(db, kind);
        std::string error;
        if (why.empty()) {
            // Also run for a good table, which may lack the index; one that is already there is
            // left alone.
            usable_ = sqliteExec(db, kIndex, error);
            if (!usable_) why = "its index cannot be made: " + error;
        }
        if (!usable_) {
            int64_t kept = 0, total = 0;
            usable_ = rebuild(db, kind, kept, total, error);
            if (!usable_) {
                log_.once("leaderboard-make", "leaderboard table" + where + " cannot be made (" +
                                                  error + "); new scores wait in memory");
                // Asked again next time: a database held by another process may be free then.
                checked_ = false;
            } else if (kind.empty() && !quiet_)
                log_.info("leaderboard table" + where + " was missing; started an empty one");
            else if (!kind.empty())
                log_.info("leaderboard table" + where + " was damaged (" + why +
                          "); rebuilt it, keeping " + std::to_string(kept) + " of " +
                          std::to_string(total) + (total == 1 ? " score" : " scores"));
        }
        // Only the store's first connection can be brand new.
        if (usable_) quiet_ = false;
    }
    if (!usable_) return nullptr;
    // Done before the caller builds its Ranking, so a row written now has left waiting_ and is not
    // counted twice.
    flush(db);
    return db;
}

// Writes from the front and stops at the first failure, so that ids follow report order. If the
// second of three rows fails, the first is erased from the queue and two remain.
void SqliteScoreTable::flush(::sqlite3* db) {
    size_t written = 0;
    for (; written < waiting_.size(); ++written) {
        const ScoreRow& row = waiting_[written];
        Statement put(db,
                      "INSERT INTO leaderboard(board, score, name, time) VALUES(?1, ?2, ?3, ?4)");
        put.bind(1, row.board).bind(2, row.score).bind(3, row.name).bind(4, row.time);
        if (put.step() != SQLITE_DONE) {
            if (isDamage(db))
                damage_ = std::string("a score cannot be written: ") + sqlite3_errmsg(db);
            // Said once per spell of waiting; the flag is cleared when the queue is empty again.
            if (!saidWaiting_)
                log_.info(std::string("leaderboard: a score is not stored yet and waits for a "
                                      "later write: ") +
                          sqlite3_errmsg(db));
            saidWaiting_ = true;
            break;
        }
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(written));
    if (waiting_.empty() && saidWaiting_) {
        log_.info("leaderboard: the scores that waited are stored now");
        saidWaiting_ = false;
    }
}

bool SqliteScoreTable::recovered() {
    if (damage_.empty()) return false;
    // The text is taken out before the callback runs, so each finding is passed on once.
    const std::string what = std::move(damage_);
    damage_.clear();
    // Without a callback set, the answer is false and the caller does not repeat its work.
    return replace_ && replace_(what);
}

bool SqliteScoreTable::add(const ScoreRow& row) {
    // Even with a working database a score goes through the queue, so it cannot overtake older
    // ones that still wait.
    waiting_.push_back(row);
    waiting_.back().name = cleanDisplayName(row.name);
    ready();
    // The second call checks the new connection's table and writes the queue there.
    if (recovered()) ready();
    // Written in report order: once this one is out of the queue, it is in the database.
    return waiting_.empty();
}

std::vector<RankedScore> SqliteScoreTable::best(const std::string& board, int count) {
    // SQLite takes a negative LIMIT as no limit, which would read the whole board.
    count = std::max(count, 0);
    // The second round runs only when the store has replaced a damaged database, and its answer is
    // returned whatever it met. A null connection leaves the loop for the read-only file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = ready();
        if (!db) break;
        Ranking ranking(db, waiting_, board, log_);
        std::vector<RankedScore> out = ranking.best(count);
        damage_ = ranking.damage;
        if (attempt > 0 || !recovered()) return out;
    }
    ReadOnly file(file_);
    return Ranking(file.get(), waiting_, board, log_).best(count);
}

RankedScore SqliteScoreTable::bestOf(const std::string& board, const std::string& raw) {
    // Stored and waiting names were cleaned in add(), and the query compares them exactly.
    const std::string name = cleanDisplayName(raw);
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = ready();
        if (!db) break;
        Ranking ranking(db, waiting_, board, log_);
        RankedScore out = ranking.bestOf(name);
        damage_ = ranking.damage;
        if (attempt > 0 || !recovered()) return out;
    }
    ReadOnly file(file_);
    return Ranking(file.get(), waiting_, board, log_).bestOf(name);
}

CopiedScores copyReadableScores(sqlite3* from, const std::string& table, sqlite3* to) {
    CopiedScores out;
    std::vector<std::string> columns;
    {
        Statement info(from, "SELECT name FROM pragma_table_info(?1)");
        info.bind(1, table);
        while (info.step() == SQLITE_ROW) columns.push_back(info.text(0));
    }
    auto has = [&](const char* name) {
        return std::find(columns.begin(), columns.end(), name) != columns.end();
    };
    if (!has("board") || !has("score") || !has("name")) {
        // Nothing to keep; the rows are counted as seen, so the loss is said.
        out.seen = std::max<int64_t>(0, count(from, "SELECT count(*) FROM \"" + table + "\""));
        return out;
    }
    // A missing time is selected as NULL, so column 3 exists either way and is stored as 0 below.
    // Rowid order hands out the new ids in the old report order.
    Statement rows(from, std::string("SELECT board, score, name, ") +
                             (has("time") ? "time" : "NULL") + " FROM \"" + table +
                             "\" NOT INDEXED ORDER BY rowid");
    Statement put(to, "INSERT INTO leaderboard(board, score, name, time) VALUES(?1, ?2, ?3, ?4)");
    // The target needs its leaderboard table already, or the insert cannot be prepared.
    if (!rows.ok() || !put.ok()) {
        out.whole = false;
        return out;
    }
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        ++out.seen;
        // Types are asked before the values are read, because reading a value as another type may
        // convert it and make its type meaningless.
        if (rows.type(0) != SQLITE_TEXT || rows.type(1) != SQLITE_INTEGER ||
            rows.type(2) != SQLITE_TEXT)
            continue;
        // A statement that has been stepped refuses new bindings until it is reset.
        put.reset();
        put.bind(1, rows.text(0)).bind(2, rows.integer(1)).bind(3, rows.text(2));
        put.bind(4, rows.type(3) == SQLITE_INTEGER ? rows.integer(3) : int64_t{0});
        // A row the target refuses stays counted as seen but not as kept, and the copy goes on.
        if (put.step() == SQLITE_DONE) ++out.kept;
    }
    out.whole = rc == SQLITE_DONE;
    return out;
}

// The table must come first, as the index names it. Fails with `error` set if a leaderboard
// already exists.
bool createLeaderboard(sqlite3* db, std::string& error) {
    return sqliteExec(db, kCreate, error) && sqliteExec(db, kIndex, error);
}

}  // namespace engine
