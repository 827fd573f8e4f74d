/*
 * Runs SQL through sqlite3_exec, copying SQLite's message into `error` before freeing it; success
 * leaves `error` untouched.
 */
#include "engine/sqlite_exec.h"

#include <sqlite3.h>

namespace engine {

bool sqliteExec(sqlite3* db, const std::string& sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

}  // namespace engine
