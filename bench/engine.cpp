// Engine frame costs: a busy scene, and a frame that writes settings through SQLite.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/behaviour.h"
#include "engine/runtime.h"

namespace {

// A step that does a little work every frame, like a screen manager watching its flags.
class Ticker : public engine::Behaviour {
  public:
    void update() override {
        // Tickers sit on every tenth object, whose y starts at 380 or less (i = 190), so the
        // layout alone never meets this reset.
        if (object().localPosition.y > 600) object().localPosition.y = 0;
    }
};

void buildBusyScene(engine::Runtime&, engine::Object& root) {
    auto& canvas = root.createChild("canvas");
    int moving = 0;
    for (int i = 0; i < 200; ++i) {
        auto& o = canvas.createChild("o" + std::to_string(i));
        // Five columns 124 apart, centred on x = 0, with rows 10 apart: i = 7 lands in column 2,
        // row 1, at (0, 10).
        o.localPosition = {static_cast<float>(i % 5) * 124 - 248, static_cast<float>(i / 5) * 10,
                           0};
        o.addImage();
        if (i % 4 == 0) o.addText().text = std::to_string(i);
        if (i % 10 == 0) o.addBehaviour<Ticker>();
        // Multiples of five come up exactly 40 times in 200, so the cap is reached only by the
        // last of them, i = 195. Every ticker's object is animated too.
        if (i % 5 == 0 && moving < 40) {
            ++moving;
            auto& a = o.addAnimator();
            a.clips.push_back({"bob",
                               1,
                               true,
                               {{engine::AnimProperty::PositionY, {{0, 0}, {0.5f, 40}, {1, 0}}},
                                {engine::AnimProperty::ScaleXY, {{0, 1}, {0.5f, 1.1f}, {1, 1}}}}});
            a.play("bob");
        }
    }
}

void BM_FrameOf200ObjectsWith40Animators(benchmark::State& state) {
    engine::Runtime::Options o;
    o.memoryStore = true;
    engine::Runtime rt(o);
    rt.registerScene("busy", buildBusyScene);
    std::string error;
    // After SkipWithError the loop below runs no iterations, so a failed start needs no return.
    if (!rt.start("busy", error)) state.SkipWithError(error.c_str());
    for (auto _ : state) rt.frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf200ObjectsWith40Animators)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameSettingTenKeysWithCommit(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id keeps simultaneous runs apart; repetitions within one process share the path,
    // hence the wipe before use.
    fs::path dir = fs::temp_directory_path() / ("upmerge-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner scope destroys the runtime before its data folder is deleted.
        engine::Runtime::Options o;
        o.data = engine::DataFolder(dir);
        engine::Runtime rt(o);
        rt.registerScene("empty", [](engine::Runtime&, engine::Object&) {});
        std::string error;
        if (!rt.start("empty", error)) state.SkipWithError(error.c_str());
        int n = 0;
        for (auto _ : state) {
            ++n;
            // n grows each frame, so every key gets a new value (key3 goes 4, 5, 6) and no write
            // repeats the stored one.
            for (int k = 0; k < 10; ++k) rt.prefs().setInt("key" + std::to_string(k), n + k);
            rt.frame(1.0f / 60);
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_FrameSettingTenKeysWithCommit)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
