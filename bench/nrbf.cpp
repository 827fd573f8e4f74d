// The board file: encoding and decoding a full board (35 blocks, three streams) must stay far
// below a frame; SavePlayer adds the atomic replace with its two flushes to disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "game/persistence/SaveSystem.h"
#include "game/persistence/VeriKumesi.h"

namespace {

// Times the board codec in memory and the whole save on disk. All three benchmarks start from the
// same 35-block board, built before timing begins. The codec pair passes it as arguments, while
// the save reads it from static lists that are filled before the loop and reset after it.
const char* const kTags[] = {"obl_2",    "obl_4",   "obl_8",    "obl_16",   "obl_32",   "obl_64",
                             "obl_128",  "obl_256", "obl_512",  "obl_1024", "obl_2048", "obl_4096",
                             "obl_8192", "obl_16k", "obl_32k",  "obl_64k",  "obl_128k", "obl_256k",
                             "obl_512k", "obl_1m",  "obl_2m",   "obl_4m",   "obl_8m",   "obl_16m",
                             "obl_32m",  "obl_64m", "obl_128m", "obl_256m", "obl_512m", "obl_1b",
                             "obl_2b",   "obl_4b",  "obl_8b",   "obl_16b",  "obl_32b"};

SavedBoard fullBoard() {
    SavedBoard b;
    for (int i = 0; i < 35; ++i) {
        b.tags.push_back(kTags[i]);
        // Integer division gives the column and the remainder the row, so blocks fill each column
        // from the top down: i = 9 is column 1, row 2, at x = -124, y = 124.
        b.xs.push_back(-248.0f + 124.0f * static_cast<float>(i / 7));
        b.ys.push_back(372.0f - 124.0f * static_cast<float>(i % 7));
    }
    return b;
}

void BM_EncodeFullBoard(benchmark::State& state) {
    const SavedBoard board = fullBoard();
    for (auto _ : state) {
        auto bytes = SaveSystem::encode(board.tags, board.xs, board.ys);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_DecodeFullBoard(benchmark::State& state) {
    const SavedBoard board = fullBoard();
    // Encoded once outside the loop, so only decoding is timed.
    const auto bytes = SaveSystem::encode(board.tags, board.xs, board.ys);
    for (auto _ : state) {
        SavedBoard out;
        std::string error = SaveSystem::decode(bytes, out);
        benchmark::DoNotOptimize(out.tags.data());
        // An empty string means the decode succeeded.
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
}

void BM_SavePlayerFullBoard(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("upmerge-bench-" + std::to_string(::getpid()));
    // The process id in the name keeps runs at the same time out of each other's folder.
    fs::create_directories(dir);
    const engine::DataFolder folder(dir);
    engine::Log log;
    SavedBoard board = fullBoard();
    // SavePlayer is handed only the folder and the log, so the board has to be in these statics
    // before the first pass.
    VeriKumesi::kBlokTagList = board.tags;
    VeriKumesi::kBlokXList = board.xs;
    VeriKumesi::kBlokYList = board.ys;
    for (auto _ : state) {
        if (!SaveSystem::SavePlayer(folder, log)) state.SkipWithError("save failed");
    }
    VeriKumesi::resetStatics();
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_EncodeFullBoard)->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(BM_DecodeFullBoard)->Unit(benchmark::kMicrosecond)->Repetitions(9);
// Wall-clock time, because waiting for the disk uses hardly any CPU time.
BENCHMARK(BM_SavePlayerFullBoard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->UseRealTime();

BENCHMARK_MAIN();
