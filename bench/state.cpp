// The driver's `state` answer on the game screen with a full board: the whole answer, from the
// command line to the answer's text, and the same with a few fields asked for.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime.h"
#include "frontend/headless/driver.h"
#include "game/board/geometry.h"
#include "support/game_screen.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The game screen after its first frame, every cell of the board taken.
class FullBoard : public bench_support::GameScreen {
  public:
    FullBoard() : GameScreen("state") {
        if (!ok) return;
        for (int i = 0; i < 64; ++i) rt->random().queue(0);
        rt->frame(kDt);
        for (int c = 0; c < board::kColumns; ++c)
            for (int r = 0; r < board::kRows; ++r) place((c * 3 + r) % 12, c, r);
        rt->frame(kDt);
    }
};

// One `state` line answered, again and again; `bytes` is the length of the answer.
void BM_State(benchmark::State& state, const std::string& line) {
    FullBoard g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    frontend::Driver driver(*g.rt, "Oyun_Ekrani");
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string answer = driver.handle(line);
        bytes = answer.size();
        benchmark::DoNotOptimize(answer.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

#define STATE_CASE(name, line)                           \
    BENCHMARK_CAPTURE(BM_State, name, std::string(line)) \
        ->Unit(benchmark::kMicrosecond)                  \
        ->Repetitions(5)                                 \
        ->ReportAggregatesOnly(true)

STATE_CASE(full, R"({"cmd":"state"})");
STATE_CASE(board, R"({"cmd":"state","fields":["board"]})");
STATE_CASE(labels, R"({"cmd":"state","fields":["labels"]})");
STATE_CASE(boardAndWaiting, R"({"cmd":"state","fields":["board","current","next","thrown"]})");

}  // namespace

BENCHMARK_MAIN();
