// The settings store on a real disk: what one board save costs (its file, its keys' commit, the
// rename), and how long the store takes to open as the leaderboard grows.
//
// The folder is UPMERGE_BENCH_DIR when set (to measure another file system, such as an ext4
// image on a loop device), else the system's temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "game/persistence/VeriKumesi.h"
#include "game/persistence/keys.h"
#include "game/persistence/save_unit.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFolder(const std::string& name) {
    const char* root = std::getenv("UPMERGE_BENCH_DIR");
    fs::path dir = (root && *root ? fs::path(root) : fs::temp_directory_path()) /
                   ("upmerge-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A full board of 35 blocks with the keys a save writes: what the game does at game over, on
// Home and when the app loses focus.
void BM_BoardSave(benchmark::State& state) {
    const fs::path dir = benchFolder("save");
    {
        engine::Log log;
        std::string error;
        auto store = engine::SqliteStore::open(dir / "prefs.sqlite3", log, error);
        if (!store) {
            state.SkipWithError(error.c_str());
            return;
        }
        const engine::DataFolder folder(dir);
        VeriKumesi::kBlokTagList.assign(35, "obl_1024");
        VeriKumesi::kBlokXList.assign(35, 124.0f);
        VeriKumesi::kBlokYList.assign(35, -372.0f);
        float score = 0;
        for (auto _ : state) {
            score += 4;
            const bool saved = SaveUnit::save(*store, folder, log, [&] {
                store->setFloat(keys::kpuanrak.name, score);
                store->setFloat(keys::elmasrak.name, 500);
                store->setFloat(keys::kuebsayi.name, 2048);
                store->setInt(keys::bloksayibas.name, 3);
                store->setInt(keys::bloksayison.name, 9);
                store->setInt(keys::kayitlioyun.name, 1);
            });
            if (!saved) state.SkipWithError("the save failed");
        }
        VeriKumesi::resetStatics();
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_BoardSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The store's file with `rows` leaderboard scores, made once per size (as the game writes them).
fs::path storeWithScores(int64_t rows) {
    // Removed when the program ends: a file of five million scores is a few hundred megabytes.
    static const struct Root {
        fs::path path = benchFolder("open");
        ~Root() { fs::remove_all(path); }
    } root;
    const fs::path file = root.path / ("prefs-" + std::to_string(rows) + ".sqlite3");
    if (fs::exists(file)) return file;
    {
        engine::Log log;
        std::string error;
        auto store = engine::SqliteStore::open(file, log, error);
        store->setInt(keys::ilkoyun.name, 1);
        store->commit();
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const std::string fill =
        "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(rows) +
        ") INSERT INTO leaderboard(board, score, name, time) SELECT 'leaderboard_score', "
        "abs(random() % 1000000), 'player' || (i % 97), 1700000000 + i FROM n; COMMIT; "
        "PRAGMA wal_checkpoint(TRUNCATE);";
    if (rows > 0) sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return file;
}

// Opening the store is the part of start-up that reads the database: its checks and its keys.
void BM_StoreOpen(benchmark::State& state) {
    const fs::path file = storeWithScores(state.range(0));
    for (auto _ : state) {
        engine::Log log;
        std::string error;
        auto store = engine::SqliteStore::open(file, log, error);
        if (!store || store->getInt(keys::ilkoyun.name) != 1)
            state.SkipWithError("the store did not open whole");
    }
}
BENCHMARK(BM_StoreOpen)
    ->ArgName("scores")
    ->Arg(0)
    ->Arg(1000000)
    ->Arg(5000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
