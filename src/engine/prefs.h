#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/score_table.h"

struct sqlite3;

namespace engine {

class Log;

// A stored value: 32-bit int, 32-bit float or string.
using PrefValue = std::variant<int32_t, float, std::string>;

// The persistent key-value store. A missing key reads as 0, 0.0 or "". Writes are visible at once;
// commit() makes them durable (the runtime calls it at the end of a frame that changed something,
// and on quit and pause).
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int32_t v) { set(key, v); }
    void setFloat(const std::string& key, float v) { set(key, v); }
    void setString(const std::string& key, const std::string& v) { set(key, v); }
    void deleteAll();
    const std::map<std::string, PrefValue>& all() const { return values_; }
    bool dirty() const { return dirty_; }
    // Writes pending changes to the backing; false (with a log line from the store) when it failed.
    virtual bool commit() {
        dirty_ = false;
        return true;
    }
    // The leaderboards' scores, kept beside the keys (in memory here). Not touched by deleteAll:
    // they are the games service's, not the game's.
    virtual ScoreTable& scores() { return memoryScores_; }

  protected:
    void set(const std::string& key, PrefValue v);
    std::map<std::string, PrefValue> values_;
    std::map<std::string, bool> changed_;  // key -> still present (false: deleted by deleteAll)
    bool cleared_ = false;
    bool dirty_ = false;

  private:
    MemoryScoreTable memoryScores_;
};

// For unit tests: lives in memory only.
class MemoryStore : public KeyValueStore {};

// The app's store: an SQLite database (WAL journal) in the data folder. Keys are loaded at open;
// commit() writes the changed keys in one transaction.
class SqliteStore : public KeyValueStore {
  public:
    ~SqliteStore() override;
    // Opens or creates the database. A file that is not a valid database is renamed aside
    // (".corrupt-N") with a log line and a fresh one is started. Returns null with `error` set
    // when the folder cannot hold a database at all.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log& log,
                                             std::string& error);
    bool commit() override;
    const std::filesystem::path& file() const { return file_; }
    // The table "leaderboard" in the same database file.
    ScoreTable& scores() override { return *scores_; }

  private:
    SqliteStore() = default;
    bool load(std::string& error);
    ::sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    Log* log_ = nullptr;
    std::unique_ptr<ScoreTable> scores_;  // uses db_, so it goes before the database closes
};

}  // namespace engine
