#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine {

// What a salvage took over from a damaged store.
struct Salvage {
    int64_t keys = 0;     // rows of the keys' table written to the new store
    bool allKeys = true;  // and the table read to its end
    int64_t scores = 0;   // leaderboard rows written
    int64_t scoresSeen = 0;
    bool allScores = true;  // the leaderboard read to its end
    std::string summary() const;
};

// Writes into a new database at `to` (replaced if there) every row of the keys' table and of the
// leaderboard of the database at `from` that still reads, going by the tables themselves and not
// their indexes, which may be what is damaged. A store that is no database at all gives an empty
// new one. False with `error` set when the new database cannot be written.
bool salvageStore(const std::filesystem::path& from, const std::filesystem::path& to, Salvage& out,
                  std::string& error);

// The first line the full check of the database gives: "ok" for a whole one.
std::string fullCheck(sqlite3* db);

}  // namespace engine
