/*
 * Builds a new SQLite database from the rows of a damaged one that still read, and runs SQLite's
 * integrity check on an open database. The copy is one transaction on the new file: salvageStore
 * creates the tables, the rows are inserted one by one, and the COMMIT at the end makes them
 * stand. Trouble on the reading side only lowers the counts or clears allKeys and allScores in the
 * result, while a new database that cannot be set up or committed fails the call and has its files
 * removed.
 */
#include "engine/store_salvage.h"

#include <sqlite3.h>
#include <unistd.h>

#include "engine/score_table.h"
#include "engine/sqlite_exec.h"

namespace engine {

namespace {

// A view of that name does not count, and a query that cannot be prepared gives false as well.
bool hasTable(sqlite3* db, const char* name) {
    sqlite3_stmt* q = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1,
                           &q, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(q, 1, name, -1, SQLITE_STATIC);
        found = sqlite3_step(q) == SQLITE_ROW;
    }
    sqlite3_finalize(q);
    return found;
}

// Copies the keys' rows as they stand (the store reads their types when it loads them), by the
// table's own pages: a damaged index of the keys is rebuilt by the new table.
void copyKeys(sqlite3* from, sqlite3* to, Salvage& out) {
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* put = nullptr;
    if (sqlite3_prepare_v2(from, "SELECT key, type, value FROM prefs NOT INDEXED ORDER BY rowid",
                           -1, &rows, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(to, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                           -1, &put, nullptr) != SQLITE_OK) {
        out.allKeys = false;
    } else {
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            // SQLite lets a TEXT PRIMARY KEY hold NULL; such a row names no setting, so it is left
            // out without clearing allKeys.
            if (sqlite3_column_type(rows, 0) == SQLITE_NULL) continue;
            // SQLite refuses to bind to a statement that was stepped and not reset.
            sqlite3_reset(put);
            for (int c = 0; c < 3; ++c)
                sqlite3_bind_value(put, c + 1, sqlite3_column_value(rows, c));
            // When two rows share a key, the later rowid replaces the earlier one and both are
            // counted. A row the new table refuses, such as one with a NULL type, is passed over.
            if (sqlite3_step(put) == SQLITE_DONE) ++out.keys;
        }
        // A read error ends the loop just as the last row does; only SQLITE_DONE means the table
        // was read whole.
        out.allKeys = rc == SQLITE_DONE;
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(put);
}

}  // namespace

// With keys 1, scores 2, scoresSeen 3 and allScores false this gives "1 key, 2 of 3 scores (the
// rest did not read)".
std::string Salvage::summary() const {
    std::string s = std::to_string(keys) + (keys == 1 ? " key" : " keys");
    if (!allKeys) s += " (the rest did not read)";
    s += ", " + std::to_string(scores) + " of " + std::to_string(scoresSeen) +
         (scoresSeen == 1 ? " score" : " scores");
    if (!allScores) s += " (the rest did not read)";
    return s;
}

std::string fullCheck(sqlite3* db) {
    sqlite3_stmt* q = nullptr;
    std::string result = "cannot be checked";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &q, nullptr) == SQLITE_OK) {
        if (sqlite3_step(q) == SQLITE_ROW) {
            auto* r = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            result = r ? r : "";
        } else {
            result = sqlite3_errmsg(db);
        }
    }
    sqlite3_finalize(q);
    return result;
}

bool salvageStore(const std::filesystem::path& from, const std::filesystem::path& to, Salvage& out,
                  std::string& error) {
    out = {};
    ::unlink(to.c_str());
    // The journal mode is switched before BEGIN, because SQLite cannot go into WAL inside a
    // transaction.
    sqlite3* dst = nullptr;
    bool ok =
        sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
            SQLITE_OK &&
        sqliteExec(dst,
                   "PRAGMA journal_mode=WAL; BEGIN; CREATE TABLE prefs (key TEXT PRIMARY KEY, "
                   "type INTEGER NOT NULL, value)",
                   error) &&
        createLeaderboard(dst, error);
    if (!ok && error.empty()) error = dst ? sqlite3_errmsg(dst) : "cannot create";
    sqlite3* src = nullptr;
    const bool opened =
        ok && sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    // What cannot be read at all may have held anything: nothing is known to be whole then.
    if (!opened || sqlite3_exec(src, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr,
                                nullptr) != SQLITE_OK)
        out.allKeys = out.allScores = false;
    else {
        if (hasTable(src, "prefs")) copyKeys(src, dst, out);
        if (hasTable(src, "leaderboard")) {
            const CopiedScores copied = copyReadableScores(src, "leaderboard", dst);
            out.scores = copied.kept;
            out.scoresSeen = copied.seen;
            out.allScores = copied.whole;
        }
    }
    sqlite3_close(src);
    // The checkpoint moves the log's pages into the main file and cuts the log to nothing.
    ok = ok && sqliteExec(dst, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", error);
    sqlite3_close(dst);
    if (!ok) {
        for (const char* part : {"", "-wal", "-shm"}) ::unlink((to.string() + part).c_str());
    }
    return ok;
}

}  // namespace engine
