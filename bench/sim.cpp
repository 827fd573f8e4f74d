// Whole simulated games, as `upmerge sim` plays them in each worker: a new player's game screen,
// the bot's throws through the game's input at 60 frames a second, the panels answered, until the
// game-over panel's Again. The counter that matters is throws a second on one core.
#include <benchmark/benchmark.h>

#include "sim/balance/play.h"

namespace {

void playGames(benchmark::State& state, sim::BotKind bot, int maxThrows) {
    sim::PlayOptions o;
    o.bot = bot;
    o.maxThrows = maxThrows;
    uint64_t seed = 1;
    double throws = 0, games = 0;
    for (auto _ : state) {
        sim::GameResult r = sim::playGame(0, seed++, o);
        if (r.end == "stuck") return state.SkipWithError(("stuck: " + r.detail).c_str());
        throws += r.throws;
        ++games;
    }
    state.counters["throws"] = benchmark::Counter(throws, benchmark::Counter::kIsRate);
    state.counters["throwsPerGame"] = throws / games;
}

void BM_GreedyWholeGames(benchmark::State& state) {
    playGames(state, sim::BotKind::Greedy, 100000);
}
BENCHMARK(BM_GreedyWholeGames)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

void BM_RandomWholeGames(benchmark::State& state) {
    playGames(state, sim::BotKind::Random, 100000);
}
BENCHMARK(BM_RandomWholeGames)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

// Each throw is tried on a forked copy of the game for each column: the fork's cost rules.
void BM_LookaheadFirstFiftyThrows(benchmark::State& state) {
    playGames(state, sim::BotKind::Lookahead, 50);
}
BENCHMARK(BM_LookaheadFirstFiftyThrows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
