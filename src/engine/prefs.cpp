#include "engine/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/atomic_file.h"
#include "engine/kept_copies.h"
#include "engine/log.h"
#include "engine/sqlite_exec.h"
#include "engine/store_check.h"
#include "engine/store_salvage.h"
#include "engine/time.h"

namespace engine {

namespace {

const char* typeName(const PrefValue& v) {
    if (std::holds_alternative<int32_t>(v)) return "an int";
    if (std::holds_alternative<float>(v)) return "a float";
    return "a string";
}

std::string shown(float f) {
    std::string s = std::to_string(f);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void KeyValueStore::complain(const std::string& key, const std::string& why,
                             const std::string& fallback) const {
    if (log_)
        log_->once("store-value:" + key,
                   "settings store: \"" + key + "\" " + why + "; read as " + fallback);
}

int32_t KeyValueStore::getInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string as = std::to_string(fallback);
    if (auto bad = invalid_.find(key); bad != invalid_.end()) {
        complain(key, bad->second, as);
        return fallback;
    }
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    complain(key, std::string("holds ") + typeName(it->second) + ", not an int", as);
    return fallback;
}

int32_t KeyValueStore::getIntIn(const std::string& key, int32_t lo, int32_t hi,
                                int32_t fallback) const {
    const int32_t v = getInt(key, fallback);
    if (v >= lo && v <= hi) return v;
    complain(key,
             "holds " + std::to_string(v) + ", outside " + std::to_string(lo) + " … " +
                 std::to_string(hi),
             std::to_string(fallback));
    return fallback;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string as = shown(fallback);
    if (auto bad = invalid_.find(key); bad != invalid_.end()) {
        complain(key, bad->second, as);
        return fallback;
    }
    if (auto* v = std::get_if<float>(&it->second)) {
        if (std::isfinite(*v)) return *v;
        complain(key, "holds a float that is not finite", as);
        return fallback;
    }
    complain(key, std::string("holds ") + typeName(it->second) + ", not a float", as);
    return fallback;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string as = "\"" + fallback + "\"";
    if (auto bad = invalid_.find(key); bad != invalid_.end()) {
        complain(key, bad->second, as);
        return fallback;
    }
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    complain(key, std::string("holds ") + typeName(it->second) + ", not a string", as);
    return fallback;
}

void KeyValueStore::set(const std::string& key, PrefValue v) {
    values_[key] = std::move(v);
    invalid_.erase(key);
    changed_[key] = true;
    dirty_ = true;
}

void KeyValueStore::markAllChanged() {
    for (const auto& [key, value] : values_)
        if (!invalid_.count(key)) changed_[key] = true;
}

void KeyValueStore::deleteAll() {
    values_.clear();
    invalid_.clear();
    changed_.clear();
    cleared_ = true;
    dirty_ = true;
}

bool KeyValueStore::commit() {
    if (dirty_) {
        std::string error;
        if (!write(error, static_cast<bool>(afterCommit_))) {
            // The changes stay pending in memory, whole, and are tried again at the next commit.
            ++failures_;
            const double now = clock_ ? clock_->realtime() : 0.0;
            if (log_ && (lastFailureLog_ < 0 || (clock_ && now - lastFailureLog_ >= 60.0))) {
                lastFailureLog_ = now;
                log_->info("settings store: commit failed (" + std::to_string(failures_) +
                           (failures_ == 1 ? " time" : " times") + "), changes kept: " + error);
            }
            return false;
        }
        if (failures_ > 0 && log_)
            log_->info("settings store: saved again after " + std::to_string(failures_) +
                       (failures_ == 1 ? " failed commit" : " failed commits"));
        failures_ = 0;
        lastFailureLog_ = -1;
        changed_.clear();
        cleared_ = false;
        dirty_ = false;
    }
    if (afterCommit_) {
        std::function<void()> action;
        action.swap(afterCommit_);
        action();
    }
    return true;
}

void KeyValueStore::afterCommit(std::function<void()> action) {
    afterCommit_ = std::move(action);
    if (!dirty_) commit();
}

void reportDiskFull(Log& log) {
    log.once("disk-full", "the disk is full: progress cannot be saved until space is freed");
}

void allocateStorePagesAsRead() {
    // No memory of our own and no first allocation: SQLite refuses (harmlessly) once started.
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}

namespace {

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

enum Type { kInt = 0, kFloat = 1, kString = 2 };

bool diskFull(sqlite3* db) {
    if (!db) return false;
    const int err = sqlite3_system_errno(db);
    return sqlite3_errcode(db) == SQLITE_FULL || err == ENOSPC || err == EDQUOT;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, const char* suffix) {
    std::filesystem::path out = p;
    out += suffix;
    return out;
}

// Failures of the machine around the database rather than of its content.
bool environmentFault(int code) {
    switch (code & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
            return true;
        default:
            return false;
    }
}

const char* storageClass(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "no value";
    }
}

}  // namespace

SqliteStore::~SqliteStore() {
    if (db_) commit();
    // What still waits to be written is, while the connection is open.
    scores_.reset();
    if (db_) sqlite3_close(db_);
}

namespace {

void flushFolder(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Moves the damaged store at `file` aside and puts in its place a new one holding every row of it
// that still reads. False with `error` set when either cannot be done; `file` is untouched then.
bool replaceWithSalvage(const std::filesystem::path& file, const std::string& why, Log& log,
                        std::string& error) {
    const std::filesystem::path salvaged = withSuffix(file, ".salvage");
    Salvage kept;
    std::string reason;
    if (!salvageStore(file, salvaged, kept, reason)) {
        error = "the settings store " + file.string() + " is damaged (" + why +
                ") and no new one can be written: " + reason;
        return false;
    }
    const KeptCopies aside(withSuffix(file, ".corrupt"), true);
    std::filesystem::path keptAs;
    if (!aside.keep(file, reason, {"-wal", "-shm"}, &keptAs)) {
        ::unlink(salvaged.c_str());
        error = "the settings store " + file.string() + " is damaged (" + why +
                ") and cannot be moved: " + reason;
        return false;
    }
    if (::rename(salvaged.c_str(), file.c_str()) != 0) {
        error = "the settings store " + file.string() + " is damaged (" + why +
                ") and the new one cannot take its place: " + std::strerror(errno);
        return false;
    }
    flushFolder(file);
    log.info("settings store " + file.string() + " was damaged (" + why + "); kept it as " +
             keptAs.string() + " and took what still read into a new one: " + kept.summary());
    return true;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file, Log& log,
                                               std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(file, ec))) {
        error = "cannot open the settings store " + file.string() + ": it is a folder";
        return nullptr;
    }
    bool recovered = false;
    // SQLite would open a FIFO or a device and wait on it for ever; only files are databases.
    // What stands at a journal's name holds nothing of ours unless it is a file: it goes.
    for (const char* part : {"-wal", "-shm"}) {
        const fs::path side = withSuffix(file, part);
        if (entryKind(side) != EntryKind::Other || fs::is_directory(side, ec)) continue;
        ::unlink(side.c_str());
        log.info("settings store: removed " + side.string() + ", which was not a regular file");
    }
    // A link to a file is that file (a player may keep the store elsewhere); a link to anything
    // else, or a FIFO or a device, holds no rows to take over.
    if (entryKind(file) == EntryKind::Other && !fs::is_regular_file(file, ec)) {
        const KeptCopies aside(withSuffix(file, ".corrupt"), true);
        std::string reason;
        fs::path keptAs;
        if (!aside.keep(file, reason, {"-wal", "-shm"}, &keptAs)) {
            error = "the settings store " + file.string() +
                    " is not a regular file and cannot be moved: " + reason;
            return nullptr;
        }
        log.info("settings store " + file.string() + " was not a regular file; kept it as " +
                 keptAs.string() + " and started a fresh one");
        recovered = true;
    }

    // A "prefs" or "leaderboard" that is no table (a view can recurse without end), or a
    // trigger (it would run at the first write), could keep the game busy for good: the tables
    // that still read go to a new store, unread otherwise. Only the names are looked at here.
    if (entryKind(file) == EntryKind::Regular) {
        if (const std::string bad = checkStoreFile(file, kStoreCheckSteps, false); !bad.empty()) {
            if (!replaceWithSalvage(file, bad, log, error)) return nullptr;
            recovered = true;
        }
    }

    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<SqliteStore> store(new SqliteStore());
        store->file_ = file;
        store->log_ = &log;
        store->recovered_ = recovered;
        int rc = sqlite3_open_v2(file.c_str(), &store->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string why;
        // The leaderboard table follows the store's connection; a store without keys is new
        // (or emptied), and its table missing no news.
        auto withScores = [&] {
            store->scores_ = std::make_unique<SqliteScoreTable>(
                &store->db_, file, log, store->values_.empty() && !store->recovered_);
            SqliteStore* self = store.get();
            store->scores_->onDamage([self](const std::string& what) {
                std::string ignored;
                return self->replaceDamaged(what, ignored);
            });
            return std::move(store);
        };
        if (rc == SQLITE_OK && store->load(why)) return withScores();
        if (why.empty()) why = store->db_ ? sqlite3_errmsg(store->db_) : "cannot open";
        int code = store->db_ ? sqlite3_errcode(store->db_) : rc;
        const bool full = diskFull(store->db_);
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        if (full) {
            // What is stored can still be read; the writes wait for room.
            std::string readWhy;
            // The first commit that finds no room says so.
            if (store->loadReadOnly(readWhy)) return withScores();
            error = "cannot open the settings store " + file.string() + ": " + why;
            return nullptr;
        }
        // Only a file that is not a database we can use is replaced (not one, damaged, of an
        // unknown format); a permission or device problem must not cost the player their
        // settings.
        bool damaged = !environmentFault(code) || store->damaged_;
        if (!damaged || attempt > 0) {
            error = "cannot open the settings store " + file.string() + ": " + why;
            return nullptr;
        }
        if (!replaceWithSalvage(file, why, log, error)) return nullptr;
        recovered = true;
    }
    return nullptr;
}

bool SqliteStore::replaceDamaged(const std::string& why, std::string& error) {
    if (!db_) {
        error = "the store is closed";
        return false;
    }
    // The full check decides: an error that the whole file does not bear out changes nothing.
    const std::string check = fullCheck(db_);
    if (check == "ok") {
        error = why;
        return false;
    }
    if (scores_) scores_->reconnected();
    sqlite3_close(db_);
    db_ = nullptr;
    const bool replaced = replaceWithSalvage(file_, why + "; " + check, *log_, error);
    std::string reopen;
    if (!openForWriting(reopen)) {
        if (error.empty()) error = reopen;
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, kCommitBusyMs);
    if (!replaced) return false;
    recovered_ = true;
    // What the game holds is newer than what the damaged file still gave: written at the next
    // commit.
    markAllChanged();
    dirty_ = true;
    return true;
}

bool SqliteStore::openForWriting(std::string& error) {
    if (scores_) scores_->reconnected();
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "cannot open";
        return false;
    }
    // Opening is not a frame: a lock held elsewhere may be waited on a little longer here.
    sqlite3_busy_timeout(db_, 2000);
    if (!sqliteExec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error))
        return false;
    return sqliteExec(
        db_,
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
        "value)",
        error);
}

namespace {

// Reads every row into `values`. A value that does not fit the type its row names is kept as
// its text, and `invalid` gets the reason, so the key still exists but reads as its fallback.
template <class Mark>
bool readRows(sqlite3* db, std::map<std::string, PrefValue>& values, Mark mark,
              std::string& error) {
    Statement q;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &q.s, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
        if (!k) continue;
        const std::string key = k;
        const int actual = sqlite3_column_type(q.s, 2);
        auto asText = [&] {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
            return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(q.s, 2)));
        };
        const int declared =
            sqlite3_column_type(q.s, 1) == SQLITE_INTEGER ? sqlite3_column_int(q.s, 1) : -1;
        switch (declared) {
            case kInt: {
                const sqlite3_int64 v = sqlite3_column_int64(q.s, 2);
                if (actual == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX) {
                    values[key] = static_cast<int32_t>(v);
                } else {
                    values[key] = asText();
                    mark(key, actual == SQLITE_INTEGER
                                  ? "holds an int outside 32 bits"
                                  : std::string("holds ") + storageClass(actual) +
                                        " where an int belongs");
                }
                break;
            }
            case kFloat: {
                const double v = sqlite3_column_double(q.s, 2);
                if ((actual == SQLITE_FLOAT || actual == SQLITE_INTEGER) && std::isfinite(v) &&
                    std::fabs(v) <= FLT_MAX) {
                    values[key] = static_cast<float>(v);
                } else {
                    values[key] = asText();
                    mark(key, actual == SQLITE_FLOAT || actual == SQLITE_INTEGER
                                  ? "holds a float that is not finite"
                                  : std::string("holds ") + storageClass(actual) +
                                        " where a float belongs");
                }
                break;
            }
            case kString:
                values[key] = asText();
                if (actual == SQLITE_NULL) mark(key, "holds no value where a string belongs");
                break;
            default:
                values[key] = asText();
                mark(key, "has a row of no known type");
        }
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

}  // namespace

bool SqliteStore::load(std::string& error) {
    sqlite3_busy_timeout(db_, 2000);
    if (!sqliteExec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error))
        return false;
    if (!sqliteExec(
            db_,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
            "value)",
            error)) {
        damaged_ = (sqlite3_errcode(db_) & 0xff) == SQLITE_CORRUPT;
        return false;
    }
    {
        // A small store (every player's, unless the leaderboard has grown long) is checked in
        // full: a damaged index the quick check misses would be written on and kept damaged. A
        // large one has the quick check of its keys' table alone, which costs the same with a
        // million scores as with none; damage elsewhere is found when it is read or written.
        Statement pages;
        const bool small =
            sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &pages.s, nullptr) == SQLITE_OK &&
            sqlite3_step(pages.s) == SQLITE_ROW &&
            sqlite3_column_int64(pages.s, 0) <= kFullCheckPages;
        Statement check;
        if (sqlite3_prepare_v2(db_, small ? "PRAGMA integrity_check" : "PRAGMA quick_check(prefs)",
                               -1, &check.s, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            damaged_ = (sqlite3_errcode(db_) & 0xff) == SQLITE_CORRUPT;
            return false;
        }
        const int rc = sqlite3_step(check.s);
        auto* r = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0))
                                   : nullptr;
        if (!r || std::string(r) != "ok") {
            error = r ? r : sqlite3_errmsg(db_);
            if (auto nl = error.find('\n'); nl != std::string::npos) error.resize(nl);
            damaged_ = true;
            return false;
        }
    }
    const bool ok = readRows(
        db_, values_, [this](const std::string& k, std::string why) { markInvalid(k, why); },
        error);
    if (!ok) damaged_ = (sqlite3_errcode(db_) & 0xff) == SQLITE_CORRUPT;
    sqlite3_busy_timeout(db_, kCommitBusyMs);
    return ok;
}

bool SqliteStore::loadReadOnly(std::string& error) {
    // "immutable" reads the database file as it stands, without the shared-memory index that
    // a full disk cannot hold.
    const std::string uri = "file:" + file_.string() + "?immutable=1";
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
              SQLITE_OK;
    if (ok) {
        Statement has;
        ok = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name='prefs'", -1, &has.s,
                                nullptr) == SQLITE_OK;
        const bool table = ok && sqlite3_step(has.s) == SQLITE_ROW;
        if (ok && table)
            ok = readRows(
                db, values_, [this](const std::string& k, std::string why) { markInvalid(k, why); },
                error);
    }
    if (!ok && error.empty()) error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    readOnly_ = ok;
    return ok;
}

bool SqliteStore::write(std::string& error, bool flushed) {
    if (readOnly_) {
        if (!openForWriting(error)) {
            if (diskFull(db_) && log_) reportDiskFull(*log_);
            sqlite3_close(db_);
            db_ = nullptr;
            return false;
        }
        readOnly_ = false;
        sqlite3_busy_timeout(db_, kCommitBusyMs);
    }
    if (!db_) {
        error = "the store is closed";
        return false;
    }
    if (writeChanges(error, flushed)) {
        if (scores_) scores_->retry();
        return true;
    }
    const int code = failedCode_ & 0xff;
    if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) return false;
    // Damage the check at open did not see: the file is kept aside, what still reads of it goes
    // to a new one, and every value this process holds is written over it, so nothing read or
    // set so far is lost.
    std::string why = error;
    error.clear();
    if (!replaceDamaged(why, error)) {
        if (error.empty()) error = why;
        return false;
    }
    if (!writeChanges(error, flushed)) return false;
    if (scores_) scores_->retry();
    return true;
}

bool SqliteStore::writeChanges(std::string& error, bool flushed) {
    // The journal runs synchronous=NORMAL: a commit reaches the WAL file but waits in the
    // system's cache until a checkpoint. A commit that must outlast a power cut (a save's keys,
    // before its board file is renamed into place) is synced for this transaction alone; the
    // setting is the connection's, so it goes back at once.
    struct Synced {
        sqlite3* db;
        bool on;
        Synced(sqlite3* d, bool o) : db(d), on(o) {
            if (on) sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        }
        ~Synced() {
            if (on) sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        }
    } synced(db_, flushed);
    bool ok = sqliteExec(db_, "BEGIN IMMEDIATE", error);
    if (ok && cleared_) ok = sqliteExec(db_, "DELETE FROM prefs", error);
    if (ok) {
        Statement put;
        ok = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET type=?2, value=?3",
                                -1, &put.s, nullptr) == SQLITE_OK;
        for (auto it = changed_.begin(); ok && it != changed_.end(); ++it) {
            auto v = values_.find(it->first);
            if (v == values_.end()) continue;
            sqlite3_reset(put.s);
            sqlite3_bind_text(put.s, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
            if (auto* i = std::get_if<int32_t>(&v->second)) {
                sqlite3_bind_int(put.s, 2, kInt);
                sqlite3_bind_int(put.s, 3, *i);
            } else if (auto* f = std::get_if<float>(&v->second)) {
                sqlite3_bind_int(put.s, 2, kFloat);
                sqlite3_bind_double(put.s, 3, *f);
            } else {
                const auto& s = std::get<std::string>(v->second);
                sqlite3_bind_int(put.s, 2, kString);
                sqlite3_bind_text(put.s, 3, s.c_str(), static_cast<int>(s.size()),
                                  SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(put.s) == SQLITE_DONE;
        }
        if (!ok && error.empty()) error = sqlite3_errmsg(db_);
    }
    if (ok) ok = sqliteExec(db_, "COMMIT", error);
    if (!ok) {
        if (diskFull(db_) && log_) reportDiskFull(*log_);
        failedCode_ = sqlite3_extended_errcode(db_);
        std::string ignored;
        sqliteExec(db_, "ROLLBACK", ignored);
        return false;
    }
    return true;
}

}  // namespace engine
