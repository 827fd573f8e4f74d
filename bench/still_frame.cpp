// What a frame costs the window's main thread when nothing on screen moves: the game screen with
// all 35 cells filled, stepped, and its picture looked at to decide that nothing is to be
// painted. Painting that frame anyway is the painter benchmark's full frame.
#include <benchmark/benchmark.h>

#include "engine/picture.h"
#include "support/game_screen.h"

namespace {

class FullBoard : public bench_support::GameScreen {
  public:
    FullBoard() : GameScreen("still") {
        if (!ok) return;
        rt->frame(1 / 60.0f);
        int step = 0;
        for (int column = 0; column < 5; ++column)
            for (int row = 0; row < 7; ++row) place(step++, column, row);
        for (int i = 0; i < 120; ++i) rt->frame(1 / 60.0f);
    }
};

void BM_StillFrameOfAFullBoard(benchmark::State& state) {
    FullBoard g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    uint64_t before = g.rt->pictureChanges();
    for (auto _ : state) {
        g.rt->frame(1 / 60.0f);
        benchmark::DoNotOptimize(g.rt->pictureChanges());
    }
    if (g.rt->pictureChanges() != before) state.SkipWithError("the still board changed");
}
BENCHMARK(BM_StillFrameOfAFullBoard)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PictureDigestOfAFullBoard(benchmark::State& state) {
    FullBoard g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(engine::pictureDigest(*g.rt->root()));
}
BENCHMARK(BM_PictureDigestOfAFullBoard)->Repetitions(5)->ReportAggregatesOnly(true);

// What the window's check costs a frame: a look that finds the picture as it was.
void BM_PictureLookOfAStillFullBoard(benchmark::State& state) {
    FullBoard g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    engine::PictureChanges changes;
    const uint64_t first = changes.look(g.rt->root());
    for (auto _ : state) benchmark::DoNotOptimize(changes.look(g.rt->root()));
    if (changes.look(g.rt->root()) != first) state.SkipWithError("the still board changed");
}
BENCHMARK(BM_PictureLookOfAStillFullBoard)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
