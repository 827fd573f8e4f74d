// Reduced motion is a way of drawing, not of playing: the same scripted game, with and without
// it, goes through the very same state frame by frame, and with it the painter draws no particle
// and no glow in any frame, where without it the game's merges burst and glow.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/software_target.h"
#include "game/game.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

struct Played {
    std::vector<size_t> stateHashes;  // one a frame
    int framesWithSprites = 0, framesWithGlows = 0;
};

frontend::FontFile font() {
    frontend::FontFile f;
    std::string error;
    EXPECT_TRUE(frontend::loadFont("", f, error)) << error;
    return f;
}

// Eight 2s thrown into the middle column at a fixed rhythm: they merge up like a binary counter,
// the eighth making a chain of three merges (a combo, its praise and the praise's burst).
Played play(bool reducedMotion, const std::filesystem::path& dir) {
    test_support::GameProcess process;
    process.options.runtime = {
        .data = engine::DataFolder(dir.string()), .memoryStore = true, .seed = 7};
    process.options.beforeStart = [](engine::Runtime& rt) {
        for (int i = 0; i < 64; ++i) rt.random().queue(0);
    };
    std::string error;
    EXPECT_TRUE(process.start("Oyun_Ekrani", error)) << error;
    engine::Runtime& rt = *process.rt;
    rt.presentation().reducedMotion = reducedMotion;

    frontend::SoftwareTarget target(180, 320);
    frontend::Painter painter(target.renderer(), font());
    painter.setReducedMotion(rt.presentation().reducedMotion);
    Played run;
    auto frame = [&] {
        rt.frame(1 / 60.f);
        run.stateHashes.push_back(std::hash<std::string>{}(game::stateSummary(rt).dump()));
        painter.draw(*rt.root(), frontend::View{0, 0, 180, 320}, 180, 320);
        if (painter.stats().sprites > 0) ++run.framesWithSprites;
        if (painter.stats().lights > 0) ++run.framesWithGlows;
    };
    for (int i = 0; i < 3; ++i) frame();
    const engine::Vec2 middle = rt.input().toScreen({0, 70, 0});
    for (int t = 0; t < 8; ++t) {
        rt.input().press(middle);
        for (int i = 0; i < 12; ++i) frame();
        rt.input().release();
        for (int i = 0; i < (t < 7 ? 90 : 240); ++i) frame();
    }
    return run;
}

TEST(ReducedMotion, ChangesNoFrameOfTheGameAndDrawsNoParticleOrGlow) {
    test_support::TempFolder dir("reduced-motion");
    const Played normal = play(false, dir.path());
    const Played reduced = play(true, dir.path());
    ASSERT_EQ(normal.stateHashes.size(), reduced.stateHashes.size());
    for (size_t i = 0; i < normal.stateHashes.size(); ++i)
        ASSERT_EQ(normal.stateHashes[i], reduced.stateHashes[i]) << "frame " << i + 1;
    EXPECT_GT(normal.framesWithSprites, 20) << "the bursts were there to leave out";
    EXPECT_GT(normal.framesWithGlows, 20);
    EXPECT_EQ(reduced.framesWithSprites, 0);
    EXPECT_EQ(reduced.framesWithGlows, 0);
}

}  // namespace
