// The driver's `state` answer on the game screen with a full board and on the tutorial: the whole
// answer, from the command line to the answer's text, and the same with a few fields asked for.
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

// The tutorial a second into its script.
class Tutorial : public bench_support::GameScreen {
  public:
    Tutorial() : GameScreen("state-tutorial", "howtoplay") {
        for (int i = 0; ok && i < 60; ++i) rt->frame(kDt);
    }
};

// One `state` line answered, again and again; `bytes` is the length of the answer.
template <class Screen>
void answer(benchmark::State& state, const std::string& line) {
    Screen g;
    if (!g.ok) return state.SkipWithError(g.error.c_str());
    frontend::Driver driver(*g.rt, g.rt->sceneName());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string answer = driver.handle(line);
        bytes = answer.size();
        benchmark::DoNotOptimize(answer.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_State(benchmark::State& state, const std::string& line) {
    answer<FullBoard>(state, line);
}

void BM_TutorialState(benchmark::State& state, const std::string& line) {
    answer<Tutorial>(state, line);
}

#define STATE_CASE(screen, name, line)                 \
    BENCHMARK_CAPTURE(screen, name, std::string(line)) \
        ->Unit(benchmark::kMicrosecond)                \
        ->Repetitions(5)                               \
        ->ReportAggregatesOnly(true)

STATE_CASE(BM_State, full, R"({"cmd":"state"})");
STATE_CASE(BM_State, board, R"({"cmd":"state","fields":["board"]})");
STATE_CASE(BM_State, labels, R"({"cmd":"state","fields":["labels"]})");
STATE_CASE(BM_State, frame, R"({"cmd":"state","fields":["frame"]})");
STATE_CASE(BM_State, boardAndWaiting,
           R"({"cmd":"state","fields":["board","current","next","thrown"]})");
STATE_CASE(BM_TutorialState, full, R"({"cmd":"state"})");
STATE_CASE(BM_TutorialState, frame, R"({"cmd":"state","fields":["frame"]})");

}  // namespace

BENCHMARK_MAIN();
