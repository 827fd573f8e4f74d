// The software painter on a full game-screen frame at 720 x 1280: the real game screen with all
// 35 cells of the board filled (labels of mixed widths, the crown on the highest block), the
// top and bottom parts with their icons and texts. Labels are cached, as in play; one variant
// changes every label every frame to show what the cache saves.
#include "frontend/sdl/painter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime.h"
#include "frontend/sdl/software_target.h"
#include "game/board/KoordKontrol.h"
#include "game/board/block_parts.h"
#include "game/game.h"
#include "game/gamescreen/OyunYonet.h"
#include "game/values/ladder.h"
#include "support/game_screen.h"

namespace {

namespace fs = std::filesystem;

// Every cell of the board filled: steps 0 … 34, so labels run from "2" to "32b".
class FullBoard : public bench_support::GameScreen {
  public:
    FullBoard() : GameScreen("painter") {
        if (!ok) return;
        rt->frame(1 / 60.0f);
        int step = 0;
        for (int column = 0; column < 5; ++column)
            for (int row = 0; row < 7; ++row)
                if (engine::ObjectRef b = place(step++, column, row)) blocks.push_back(b);
        if (!blocks.empty()) block_parts::setCrown(*blocks.back().get(), true);
    }

    std::vector<engine::ObjectRef> blocks;
};

void paintFrames(benchmark::State& state, bool changeLabels) {
    FullBoard g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    if (g.blocks.size() != 35) return state.SkipWithError("the block pool holds fewer than 35");
    frontend::SoftwareTarget target(720, 1280);
    frontend::FontFile font;
    std::string error;
    if (!frontend::loadFont("", font, error)) return state.SkipWithError(error.c_str());
    frontend::Painter painter(target.renderer(), font);
    frontend::View view{0, 0, 720, 1280};
    painter.draw(*g.rt->root(), view, 720, 1280);
    SDL_RenderFlush(target.renderer());
    int frame = 0;
    for (auto _ : state) {
        if (changeLabels) {
            state.PauseTiming();
            ++frame;
            int i = 0;
            for (auto& b : g.blocks)
                block_parts::setLabel(*b.get(), std::to_string((frame * 35 + i++) % 100000));
            state.ResumeTiming();
        }
        painter.draw(*g.rt->root(), view, 720, 1280);
        SDL_RenderFlush(target.renderer());  // the software renderer draws on flush
    }
    state.counters["images"] = painter.stats().images;
    state.counters["labels"] = painter.stats().labels;
}

void BM_PaintFullGameScreen(benchmark::State& state) {
    paintFrames(state, false);
}
BENCHMARK(BM_PaintFullGameScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_PaintFullGameScreenEveryLabelNew(benchmark::State& state) {
    paintFrames(state, true);
}
BENCHMARK(BM_PaintFullGameScreenEveryLabelNew)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
