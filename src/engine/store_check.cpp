#include "engine/store_check.h"

#include <sqlite3.h>

namespace engine {

namespace {

// SQLite asks every this many steps whether to go on.
constexpr int kStepsPerCall = 1000;

struct Budget {
    long left = 0;
    bool spent = false;
};

int onProgress(void* data) {
    auto* b = static_cast<Budget*>(data);
    b->left -= kStepsPerCall;
    if (b->left > 0) return 0;
    b->spent = true;
    return 1;  // interrupts the statement
}

class Connection {
  public:
    explicit Connection(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

// Steps `sql` to its end; false when it failed (the budget's `spent` says whether it ran out).
bool runToEnd(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        if (firstText && firstText->empty()) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            *firstText = t ? t : "";
        }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

}  // namespace

std::string checkStoreFile(const std::filesystem::path& file, long steps, bool readRows) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    Connection c(file);
    sqlite3* db = c.get();
    if (!db) return {};
    Budget budget{steps, false};
    sqlite3_progress_handler(db, kStepsPerCall, onProgress, &budget);
    auto tooLong = [&](const std::string& what) {
        return "reading " + what + " of " + file.string() + " takes more than " +
               std::to_string(steps) + " steps of SQLite; it is not read";
    };
    struct Object {
        const char* name;
        const char* kindSql;
        const char* readSql;
    };
    constexpr Object kRead[] = {
        {"prefs", "SELECT type FROM sqlite_schema WHERE name = 'prefs'",
         "SELECT key, type, value FROM prefs"},
        {"leaderboard", "SELECT type FROM sqlite_schema WHERE name = 'leaderboard'",
         "SELECT * FROM leaderboard"},
    };
    // The game never makes a trigger, and one would run at the store's first write, where no
    // budget holds it.
    std::string trigger;
    if (!runToEnd(db, "SELECT name FROM sqlite_schema WHERE type = 'trigger'", &trigger) &&
        budget.spent)
        return tooLong("the list of tables");
    if (!trigger.empty())
        return file.string() + " holds a trigger (\"" + trigger +
               "\"), which the game never makes; it is not read";
    for (const Object& o : kRead) {
        std::string kind;
        if (!runToEnd(db, o.kindSql, &kind)) {
            if (budget.spent) return tooLong("the list of tables");
            return {};  // a schema SQLite cannot read: the store's own checks say so
        }
        if (kind.empty()) continue;
        if (kind != "table")
            return "\"" + std::string(o.name) + "\" in " + file.string() + " is a " + kind +
                   ", not a table; it is not read";
        if (readRows && !runToEnd(db, o.readSql) && budget.spent)
            return tooLong("\"" + std::string(o.name) + "\"");
    }
    return {};
}

}  // namespace engine
