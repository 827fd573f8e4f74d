// The board's costs: the controller's frame step (and the whole frame) while a chain of merges
// runs on a full board, and one whole turn from the press to a still board with three merges.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/game.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/values/ladder.h"
#include "support/game_screen.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDt = 1.0f / 60.0f;

using Columns = std::vector<std::vector<std::string>>;  // column 0 … 4, each from the top row

// Thirty blocks, the five columns six deep. The middle column doubles upwards from 2, so a 2
// thrown under it merges six times in a row; the columns beside it hold values that never meet.
const Columns kFullBoard = {
    {"obl_256", "obl_512", "obl_256", "obl_512", "obl_256", "obl_512"},
    {"obl_512", "obl_256", "obl_512", "obl_256", "obl_512", "obl_256"},
    {"obl_64", "obl_32", "obl_16", "obl_8", "obl_4", "obl_2"},
    {"obl_256", "obl_512", "obl_256", "obl_512", "obl_256", "obl_512"},
    {"obl_512", "obl_256", "obl_512", "obl_256", "obl_512", "obl_256"},
};

// A 2 thrown under 2, 4, 8 makes three merges.
const Columns kThreeMerges = {
    {"obl_256"}, {"obl_512"}, {"obl_8", "obl_4", "obl_2"}, {"obl_512"}, {"obl_256"},
};

// The game screen with the current block drawn.
class Game : public bench_support::GameScreen {
  public:
    Game() : GameScreen("board") {
        if (!ok) return;
        for (int i = 0; i < 64; ++i) rt->random().queue(0);
        rt->frame(kDt);
        while (board().yenibanimbaslat) rt->frame(kDt);
    }

    KoordKontrol& board() { return *KoordKontrol::instance; }

    // Clears the board and lays it out afresh, the current block being a 2.
    void lay(const Columns& columns) {
        auto onBoard = OyunYonet::oyundaBloklarList;
        for (const auto& b : onBoard) board().VDisariAl(b);
        for (size_t c = 0; c < columns.size(); ++c)
            for (size_t r = 0; r < columns[c].size(); ++r)
                place(ladder::stepOfTag(columns[c][r]), static_cast<int>(c), static_cast<int>(r));
        board().y_blokSayiindis = 0;
        board().y_blokColor = ladder::paintColor(ladder::colorAt(0));
        rt->random().queue(0);
    }
    // Presses over the middle column and lets go after the preview has shown.
    void press() { rt->input().press({360, 640}); }
    void release() { rt->input().release(); }
    bool still() {
        KoordKontrol& k = board();
        return !k.basilibool && !k.firlatbool && !k.animyapbool && !k.yenibanimbaslat &&
               !k.yenibolusturanim;
    }
    // Throws into the middle column and runs on until the first merge has started.
    void throwUntilMerging() {
        press();
        for (int i = 0; i < 12; ++i) rt->frame(kDt);
        release();
        while (!board().animyapbool) rt->frame(kDt);
    }
};

// The controller's own frame step, frame after frame of a six-merge chain on a full board.
void BM_BoardFrameStepDuringChainOnFullBoard(benchmark::State& state) {
    Game g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    KoordKontrol& k = g.board();
    int64_t chains = 0;
    for (auto _ : state) {
        if (!k.animyapbool) {
            state.PauseTiming();
            g.rt->frame(kDt);  // the end of the last chain settles
            g.lay(kFullBoard);
            g.throwUntilMerging();
            ++chains;
            state.ResumeTiming();
        }
        g.rt->time().advance(kDt);
        k.update();
    }
    // About 23 frames a merge: a whole six-merge chain is some 140 frames.
    state.counters["framesPerChain"] =
        static_cast<double>(state.iterations()) / static_cast<double>(chains);
}
BENCHMARK(BM_BoardFrameStepDuringChainOnFullBoard)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The same chain, but the whole frame: input, every behaviour, animators, particles, the store.
void BM_WholeFrameDuringChainOnFullBoard(benchmark::State& state) {
    Game g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    for (auto _ : state) {
        if (!g.board().animyapbool) {
            state.PauseTiming();
            g.rt->frame(kDt);
            g.lay(kFullBoard);
            g.throwUntilMerging();
            state.ResumeTiming();
        }
        g.rt->frame(kDt);
    }
}
BENCHMARK(BM_WholeFrameDuringChainOnFullBoard)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The dearest step of a chain check: the three-way scan over every block of a full board, run on
// the frame a rise finishes.
void BM_ThreeWayScanOnFullBoard(benchmark::State& state) {
    Game g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    g.lay(kFullBoard);
    KoordKontrol& k = g.board();
    const engine::ObjectRef first = OyunYonet::oyundaBloklarList.front();
    for (auto _ : state) {
        k.etkilenenlerList.assign(1, first);
        k.ussVar = false;
        k.VMergeUSSVarmi();
        benchmark::DoNotOptimize(k.ussVar);
    }
}
BENCHMARK(BM_ThreeWayScanOnFullBoard)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// One turn at 60 fps: press, hold 12 frames, release, fly, three merges, the next block grown in.
void BM_ThrowToStillTurnWithThreeMerges(benchmark::State& state) {
    Game g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    int64_t frames = 0, turns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.lay(kThreeMerges);
        state.ResumeTiming();
        g.press();
        int n = 0;
        for (; n < 12; ++n) g.rt->frame(kDt);
        g.release();
        do {
            g.rt->frame(kDt);
            ++n;
        } while (!g.still() && n < 2000);
        frames += n;
        ++turns;
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(turns);
}
BENCHMARK(BM_ThrowToStillTurnWithThreeMerges)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
