#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/score_table.h"

struct sqlite3;

namespace engine {

class Log;
class Time;

// A stored value: 32-bit int, 32-bit float or string.
using PrefValue = std::variant<int32_t, float, std::string>;

// The persistent key-value store. A missing key reads as the fallback the caller gives (0, 0.0
// or "" by default). Writes are visible at once; commit() writes them to the backing (the runtime
// calls it at the end of a frame that changed something, and on quit and pause). A commit that
// runs an afterCommit action is flushed to the disk before it returns; the others may sit in the
// system's cache a few seconds, and a power cut may take them back.
//
// Reads are checked: a value of another type than asked for, a float that is not finite, or a
// stored int that does not fit 32 bits reads as the fallback, and the store says so once per key
// in the log, so a hand-edited or damaged value never turns into a silent 0.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    // An int that must lie in lo … hi (a switch: 0 or 1): one outside reads as the fallback, said
    // once in the log as a value of the wrong type is.
    int32_t getIntIn(const std::string& key, int32_t lo, int32_t hi, int32_t fallback) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int32_t v) { set(key, v); }
    void setFloat(const std::string& key, float v) { set(key, v); }
    void setString(const std::string& key, const std::string& v) { set(key, v); }
    void setValue(const std::string& key, const PrefValue& v) { set(key, v); }
    void deleteAll();
    const std::map<std::string, PrefValue>& all() const { return values_; }
    bool dirty() const { return dirty_; }

    // Writes pending changes to the backing. On failure they stay pending, whole, for the next
    // commit, and the failure is logged at most once a minute (by the clock, when one is set).
    bool commit();
    // Runs `action` once, right after the next commit that succeeds (at once if nothing is
    // pending): for work that may only happen once the keys set so far are durable, so that
    // commit is flushed to the disk, a power cut included. A newer action replaces one still
    // waiting.
    void afterCommit(std::function<void()> action);

    // True while the backing can only be read (a full disk): what it holds may be behind what
    // will be there once it can be written again.
    virtual bool readOnly() const { return false; }
    // True when the backing was found damaged and what still read of it was taken over: keys may
    // be missing that the player once had, so a missing key says nothing of a first run.
    virtual bool recovered() const { return false; }

    void setLog(Log* log) { log_ = log; }
    void setClock(const Time* clock) { clock_ = clock; }
    // The leaderboards' scores, kept beside the keys (in memory here). Not touched by deleteAll:
    // they are the games service's, not the game's.
    virtual ScoreTable& scores() { return memoryScores_; }

  protected:
    // The backing's part of commit(): write changed_ / cleared_, and with `flushed` have them on
    // the disk before returning. False with a one-line reason on failure.
    virtual bool write(std::string& /*error*/, bool /*flushed*/) { return true; }
    void set(const std::string& key, PrefValue v);
    // Every key that holds a readable value is written again at the next commit.
    void markAllChanged();
    // Why a loaded value cannot be read as what its row says it is (kept as its text).
    void markInvalid(const std::string& key, std::string reason) {
        invalid_[key] = std::move(reason);
    }

    std::map<std::string, PrefValue> values_;
    std::map<std::string, bool> changed_;  // key -> still present (false: deleted by deleteAll)
    bool cleared_ = false;
    bool dirty_ = false;
    Log* log_ = nullptr;

  private:
    void complain(const std::string& key, const std::string& why,
                  const std::string& fallback) const;
    std::map<std::string, std::string> invalid_;
    std::function<void()> afterCommit_;
    const Time* clock_ = nullptr;
    double lastFailureLog_ = -1;
    int failures_ = 0;
    MemoryScoreTable memoryScores_;
};

// For unit tests: lives in memory only.
class MemoryStore : public KeyValueStore {};

// The app's store: an SQLite database (WAL journal) in the data folder. Keys are loaded at open;
// commit() writes the changed keys in one transaction. A commit never waits more than a few
// milliseconds for another process that holds the database: it fails, the keys stay pending,
// and the next frame tries again.
class SqliteStore : public KeyValueStore {
  public:
    // How long a commit waits for a lock held by another process.
    static constexpr int kCommitBusyMs = 5;
    // A database of at most this many pages (a megabyte) is checked in full at open, in a few
    // milliseconds; a larger one (a long leaderboard) has only its keys' table checked there, so
    // start-up does not grow with the scores, and the rest is checked when something fails.
    static constexpr int64_t kFullCheckPages = 256;

    ~SqliteStore() override;
    // Opens or creates the database. A file that is damaged, that is not a database, or that is
    // not a file at all (a link to a file is one) is moved aside (".corrupt-1", the older ones
    // "-2" … "-10", past any folder in the way) and every row of it that still reads goes to a
    // new one, with a log line of what was kept. Damage met later (by a write, or a read of the
    // leaderboard, in a store too large for the full check at open) is checked in full and
    // salvaged alike. On a
    // full disk the keys are read from the database as it stands and commits wait until there is
    // room again. Returns null with `error` set when the folder cannot hold a database at all.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log& log,
                                             std::string& error);
    const std::filesystem::path& file() const { return file_; }
    // True while the database could only be read (a full disk at open).
    bool readOnly() const override { return readOnly_; }
    bool recovered() const override { return recovered_; }

    // The table "leaderboard" in the same database file.
    ScoreTable& scores() override { return *scores_; }

  protected:
    bool write(std::string& error, bool flushed) override;

  private:
    SqliteStore() = default;
    bool load(std::string& error);
    bool loadReadOnly(std::string& error);
    bool openForWriting(std::string& error);
    bool writeChanges(std::string& error, bool flushed);
    // The database is damaged (`why`): if the full check agrees, it is moved aside and what still
    // reads of it goes to a new file in its place, open afterwards. False with `error` set when
    // it is not damaged after all, or cannot be replaced.
    bool replaceDamaged(const std::string& why, std::string& error);
    ::sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    bool readOnly_ = false;
    bool recovered_ = false;
    bool damaged_ = false;  // the last load failed on damage, not on the machine around it
    int failedCode_ = 0;    // SQLite's code for the last failed write
    // Reads db_ at each call, so it goes before the connection closes.
    std::unique_ptr<SqliteScoreTable> scores_;
};

// The one line that says the disk is full, logged once however many writes find it so.
void reportDiskFull(Log& log);

// SQLite gives each connection some 90 KB of page cache at its first read, more than a player's
// whole store; after this, pages are allocated as they are read. Process-wide: a program calls
// it before its first store opens, on one thread (later it does nothing).
void allocateStorePagesAsRead();

}  // namespace engine
