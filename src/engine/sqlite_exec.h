#pragma once
// One SQL script run on a store's connection, with SQLite's own words on a failure: what every
// file that owns a connection (the key-value store, the score table, the salvage) needs.
#include <string>

struct sqlite3;

namespace engine {

// Runs `sql` (one or more statements); on a failure, false with `error` set to SQLite's message.
bool sqliteExec(sqlite3* db, const std::string& sql, std::string& error);

}  // namespace engine
