// The label cache on a picture in the window's pixel format, with what a 5-merge chain asks of it
// in the 450 x 800 window:
// - every label the chain makes new, in its order (the thrown block growing in, each merged
//   block's number at its pop, the score and the best, "+N" at its peak and at rest, "Combo"
//   and the praise), on a fresh cache each time: what the chain's renders cost;
// - the labels of one frame of the chain, all made already: what finding them (and ending the
//   frame) costs, with the table in the caches and with it pushed out by the rest of a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/sdl/font_file.h"
#include "frontend/sdl/software_target.h"
#include "frontend/sdl/text_cache.h"

namespace {

constexpr int kW = 450, kH = 800;

struct Ask {
    const char* text;
    int px, boxW, boxH;
    SDL_Color rgb;
    uint8_t shadow;
    int outline;
    int frame = 0;  // of the chain, from the throw
};

constexpr SDL_Color kInk{8, 8, 14, 255}, kWhite{255, 255, 255, 255}, kGold{255, 204, 61, 255},
    kOrange{255, 140, 31, 255};
constexpr uint8_t kShadow = 82;

// Made new during the chain, in order and in the frame the window asks for it (block numbers,
// score, best, "+N", combo, praise).
const std::vector<Ask>& chainLabels() {
    static const std::vector<Ask> asks = [] {
        std::vector<Ask> a;
        for (int i = 0; i < 3; ++i) {
            const int px = 21 + 5 * i - (i == 2);
            a.push_back({"16", px, 45 + 10 * i, 37 + 9 * i, kInk, 0, 0, i - 7});
        }
        const char* merged[] = {"32", "64", "128", "256", "512"};
        const char* score[] = {"32", "96", "224", "480", "992"};
        const char* gain[] = {"+32", "+64", "+128", "+256", "+512"};
        for (int i = 0; i < 5; ++i) {
            const int at = 22 * i;
            a.push_back({merged[i], 34, 74, 62, kInk, 0, 0, at});
            a.push_back({score[i], 28, 156, 29, kWhite, kShadow, 0, at});
            a.push_back({score[i], 16, 88, 20, kGold, kShadow, 0, at});
            a.push_back({gain[i], 29, 158, 39, kGold, 0, 3, at});
            if (i == 0)
                for (int k = 0; k < 3; ++k) {
                    const int px = 21 + 5 * k - (k == 2);
                    a.push_back({"32", px, 45 + 10 * k, 37 + 9 * k, kInk, 0, 0, 1 + k});
                }
            a.push_back({gain[i], 25, 138, 34, kGold, 0, 3, at + 14});
        }
        a.push_back({"512", 31, 68, 56, kInk, 0, 0, 109});
        a.push_back({"Combo x5", 34, 229, 43, kOrange, 0, 3, 109});
        a.push_back({"Combo x5", 31, 213, 40, kOrange, 0, 3, 126});
        a.push_back({"Amazing!", 42, 391, 57, kGold, 0, 3, 166});
        a.push_back({"Amazing!", 39, 363, 53, kGold, 0, 3, 183});
        return a;
    }();
    return asks;
}

// One frame's labels: the board's 33 blocks, the bar above it, and a "+N" on its way.
const std::vector<Ask>& frameLabels() {
    static const std::vector<Ask> asks = [] {
        std::vector<Ask> a;
        const char* tags[] = {"8m", "16m", "4m", "2m", "1m", "512k", "256k", "128k"};
        for (int i = 0; i < 33; ++i) a.push_back({tags[i % 8], 31, 68, 56, kInk, 0, 0});
        a.push_back({"SCORE", 16, 125, 20, {158, 163, 184, 255}, kShadow, 0});
        a.push_back({"224", 28, 156, 29, kWhite, kShadow, 0});
        a.push_back({"224", 16, 88, 20, kGold, kShadow, 0});
        a.push_back({"500", 20, 70, 29, kWhite, kShadow, 0});
        a.push_back({"NEXT", 16, 75, 20, {158, 163, 184, 255}, kShadow, 0});
        a.push_back({"80", 16, 46, 30, kWhite, kShadow, 0});
        a.push_back({"Free", 16, 46, 30, kWhite, kShadow, 0});
        a.push_back({"150", 16, 70, 22, kWhite, kShadow, 0});
        a.push_back({"+128", 29, 158, 39, kGold, 0, 3});
        return a;
    }();
    return asks;
}

struct Fonts {
    frontend::SoftwareTarget target{kW, kH, frontend::SoftwareTarget::kWindowFormat};
    frontend::FontFile font;
    std::string error;
    Fonts() {
        if (!target.valid()) error = target.error();
        if (error.empty()) frontend::loadFont("", font, error);
    }
    std::unique_ptr<frontend::TextCache> cache() const {
        return std::make_unique<frontend::TextCache>(target.renderer(), font);
    }
};

const frontend::TextCache::Label* ask(frontend::TextCache& cache, const Ask& a) {
    return cache.label(a.text, a.px, a.boxW, a.boxH, a.rgb, engine::Align::Center, a.shadow,
                       a.outline, {0, 0, 0, 255});
}

void ChainRenders(benchmark::State& state) {
    Fonts f;
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    // One cache for the whole run, as the window keeps it, and a frame ended between the asks
    // as the chain's frames go by. Each pass draws in a colour of its own, so every label is
    // new to the cache; the frames between passes let the cache forget the last one.
    auto cache = f.cache();
    int renders = 0;
    uint8_t tint = 0;
    for (auto _ : state) {
        const int before = cache->renders();
        ++tint;
        int frame = chainLabels().front().frame;
        for (Ask a : chainLabels()) {
            for (; frame < a.frame; ++frame) cache->endFrame();
            a.rgb.b ^= tint;
            benchmark::DoNotOptimize(ask(*cache, a));
        }
        renders = cache->renders() - before;
        state.PauseTiming();
        for (uint64_t i = 0; i <= 2 * frontend::TextCache::kKeepFrames; ++i) cache->endFrame();
        state.ResumeTiming();
    }
    state.counters["renders"] = renders;
}
BENCHMARK(ChainRenders)->Unit(benchmark::kMillisecond);

// `cold`: the rest of a frame has been through the caches in between (a window's frame paints
// and presents megabytes), so the lookups find little of the table in them.
void FrameLookups(benchmark::State& state, bool cold) {
    Fonts f;
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    auto cache = f.cache();
    for (const Ask& a : frameLabels()) ask(*cache, a);
    std::vector<uint64_t> rest(cold ? (8 << 20) / sizeof(uint64_t) : 0);
    uint64_t sum = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (uint64_t& v : rest) sum += ++v;
            state.ResumeTiming();
        }
        for (const Ask& a : frameLabels()) benchmark::DoNotOptimize(ask(*cache, a));
        cache->endFrame();
    }
    benchmark::DoNotOptimize(sum);
    state.counters["labels"] = static_cast<double>(frameLabels().size());
}
BENCHMARK_CAPTURE(FrameLookups, Warm, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameLookups, Cold, true)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
