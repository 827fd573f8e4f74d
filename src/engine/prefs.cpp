#include "engine/prefs.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/log.h"

namespace engine {

int32_t KeyValueStore::getInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return fallback;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void KeyValueStore::set(const std::string& key, PrefValue v) {
    values_[key] = std::move(v);
    changed_[key] = true;
    dirty_ = true;
}

void KeyValueStore::deleteAll() {
    values_.clear();
    changed_.clear();
    cleared_ = true;
    dirty_ = true;
}

namespace {

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

enum Type { kInt = 0, kFloat = 1, kString = 2 };

}  // namespace

SqliteStore::~SqliteStore() {
    if (db_) {
        commit();
        scores_.reset();
        sqlite3_close(db_);
    }
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file, Log& log,
                                               std::string& error) {
    namespace fs = std::filesystem;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<SqliteStore> store(new SqliteStore());
        store->file_ = file;
        store->log_ = &log;
        int rc = sqlite3_open_v2(file.c_str(), &store->db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        std::string why;
        if (rc == SQLITE_OK && store->load(why)) {
            // A store without keys is new (or emptied): its table missing is no news.
            store->scores_ = SqliteScoreTable::open(store->db_, file, log, store->values_.empty());
            return store;
        }
        if (why.empty()) why = store->db_ ? sqlite3_errmsg(store->db_) : "cannot open";
        int code = store->db_ ? sqlite3_errcode(store->db_) : rc;
        sqlite3_close(store->db_);
        store->db_ = nullptr;
        // Only a file that is not a database is set aside; a permission problem must not cost
        // the player their settings.
        bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || why == "corrupt";
        if (!damaged || attempt > 0) {
            error = "cannot open the settings store " + file.string() + ": " + why;
            return nullptr;
        }
        std::error_code ec;
        fs::path aside;
        for (int n = 1;; ++n) {
            aside = file;
            aside += ".corrupt-" + std::to_string(n);
            if (!fs::exists(aside, ec)) break;
        }
        fs::rename(file, aside, ec);
        if (ec) {
            error = "the settings store " + file.string() +
                    " is damaged and cannot be moved: " + ec.message();
            return nullptr;
        }
        for (const char* side : {"-wal", "-shm"}) {
            fs::path p = file;
            p += side;
            fs::path q = aside;
            q += side;
            if (fs::exists(p, ec)) fs::rename(p, q, ec);
        }
        log.info("settings store " + file.string() + " was not a valid database (" + why +
                 "); kept it as " + aside.string() + " and started a fresh one");
    }
    return nullptr;
}

bool SqliteStore::load(std::string& error) {
    sqlite3_busy_timeout(db_, 2000);
    if (!exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error)) return false;
    {
        Statement check;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.s, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        if (sqlite3_step(check.s) == SQLITE_ROW) {
            auto* r = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
            if (!r || std::string(r) != "ok") {
                error = "corrupt";
                return false;
            }
        }
    }
    if (!exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
              "value)",
              error))
        return false;
    Statement q;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &q.s, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
        if (!k) continue;
        switch (sqlite3_column_int(q.s, 1)) {
            case kInt:
                values_[k] = static_cast<int32_t>(sqlite3_column_int(q.s, 2));
                break;
            case kFloat:
                values_[k] = static_cast<float>(sqlite3_column_double(q.s, 2));
                break;
            default: {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
                values_[k] = std::string(t ? t : "");
            }
        }
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool SqliteStore::commit() {
    if (!dirty_ || !db_) return true;
    std::string error;
    bool ok = exec(db_, "BEGIN IMMEDIATE", error);
    if (ok && cleared_) ok = exec(db_, "DELETE FROM prefs", error);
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
    if (ok) ok = exec(db_, "COMMIT", error);
    if (!ok) {
        std::string ignored;
        exec(db_, "ROLLBACK", ignored);
        // Changes stay pending in memory and are tried again at the next commit.
        if (log_) log_->once("store-commit", "settings store: commit failed: " + error);
        return false;
    }
    changed_.clear();
    cleared_ = false;
    dirty_ = false;
    return true;
}

}  // namespace engine
