// The software painter at 720 x 1280 on a picture in the window's own pixel format (what the
// window's surface is under X), so every copy costs what it costs in the window:
// - the real game screen with all 35 cells of the board filled (labels of mixed widths, the
//   crown on the highest block), unchanged from frame to frame: what an idle frame of a full
//   board would cost if it were painted anyway;
// - the same board while a merge chain plays on it: glows on and bursts flying, every frame new;
// - the main screen, unchanged: the idle frame of the first screen;
// - the full board with every label changed every frame, to show what the label cache saves.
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

constexpr int kW = 720, kH = 1280;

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

// A painter on a picture in the window's format, with the font loaded.
struct Canvas {
    frontend::SoftwareTarget target{kW, kH, frontend::SoftwareTarget::kWindowFormat};
    std::unique_ptr<frontend::Painter> painter;
    std::string error;
    Canvas() {
        frontend::FontFile font;
        if (!target.valid()) error = target.error();
        if (error.empty() && !frontend::loadFont("", font, error)) return;
        painter =
            std::make_unique<frontend::Painter>(target.renderer(), font, nullptr, target.format());
        painter->setTarget(target.surface());  // as the window's painter finds its surface
    }
    void paint(engine::Object& root) {
        painter->draw(root, frontend::View{0, 0, kW, kH}, kW, kH);
        SDL_RenderFlush(target.renderer());  // the software renderer draws on flush
    }
    void report(benchmark::State& state) const {
        state.counters["images"] = painter->stats().images;
        state.counters["labels"] = painter->stats().labels;
        state.counters["lights"] = painter->stats().lights;
        state.counters["sprites"] = painter->stats().sprites;
    }
};

enum class Board { Unchanged, Merging, EveryLabelNew };

// `kept`: painted as the window paints, on a picture that keeps its pixels, so a frame repaints
// only where it differs from the last one; otherwise every frame is painted whole.
void paintBoard(benchmark::State& state, Board what, bool kept = false) {
    FullBoard g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    if (g.blocks.size() != 35) return state.SkipWithError("the block pool holds fewer than 35");
    Canvas canvas;
    if (!canvas.painter) return state.SkipWithError(canvas.error.c_str());
    // A chain up the middle column: three merged blocks glow, two of them burst.
    std::vector<engine::Particles*> bursts;
    if (what == Board::Merging) {
        for (int i : {16, 17, 18}) block_parts::setLight(*g.blocks[i].get(), true);
        for (int i : {17, 18}) {
            block_parts::burst(*g.blocks[i].get());
            bursts.push_back(block_parts::particles(*g.blocks[i].get()));
        }
    }
    canvas.painter->setKeepsPicture(kept);
    canvas.paint(*g.rt->root());
    int frame = 0;
    double repainted = 0;
    for (auto _ : state) {
        ++frame;
        if (what == Board::EveryLabelNew) {
            state.PauseTiming();
            int i = 0;
            for (auto& b : g.blocks)
                block_parts::setLabel(*b.get(), std::to_string((frame * 35 + i++) % 100000));
            state.ResumeTiming();
        }
        for (engine::Particles* p : bursts) {
            p->advance(1 / 60.0f);
            if (!p->playing) p->play();
        }
        canvas.paint(*g.rt->root());
        repainted += static_cast<double>(canvas.painter->played().pixels);
    }
    canvas.report(state);
    if (frame > 0) state.counters["repainted%"] = 100 * repainted / frame / (kW * kH);
}

void BM_PaintFullGameScreen(benchmark::State& state) {
    paintBoard(state, Board::Unchanged);
}
BENCHMARK(BM_PaintFullGameScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// The idle frame: the same board painted again over its own picture, nothing to repaint.
void BM_PaintFullGameScreenUnchangedKept(benchmark::State& state) {
    paintBoard(state, Board::Unchanged, true);
}
BENCHMARK(BM_PaintFullGameScreenUnchangedKept)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_PaintFullGameScreenMergingKept(benchmark::State& state) {
    paintBoard(state, Board::Merging, true);
}
BENCHMARK(BM_PaintFullGameScreenMergingKept)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_PaintFullGameScreenMerging(benchmark::State& state) {
    paintBoard(state, Board::Merging);
}
BENCHMARK(BM_PaintFullGameScreenMerging)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_PaintMainScreenIdle(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("upmerge-bench-painter-main-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        engine::Runtime rt({.data = engine::DataFolder(dir), .memoryStore = true});
        game::registerGame(rt);
        std::string error;
        if (!rt.start("Ana_Ekran", error)) return state.SkipWithError(error.c_str());
        rt.frame(1 / 60.0f);
        Canvas canvas;
        if (!canvas.painter) return state.SkipWithError(canvas.error.c_str());
        canvas.paint(*rt.root());
        for (auto _ : state) canvas.paint(*rt.root());
        canvas.report(state);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PaintMainScreenIdle)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_PaintFullGameScreenEveryLabelNew(benchmark::State& state) {
    paintBoard(state, Board::EveryLabelNew);
}
BENCHMARK(BM_PaintFullGameScreenEveryLabelNew)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
