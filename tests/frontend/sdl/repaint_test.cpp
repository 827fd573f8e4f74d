// Painting only the frames whose picture changed, and in them only the areas that changed, shows
// the player exactly what painting every frame whole would: a scripted game (throws that merge
// up into a chain with its bursts and glows, the pause panel over the board, the main screen and
// back) is painted both ways, and after every frame the two pictures are the same pixel for
// pixel. The frames left unpainted are the still ones, and there are many of them; the painted
// ones mostly repaint a small part of the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/runtime.h"
#include "frontend/sdl/painter.h"
#include "frontend/sdl/repaint_gate.h"
#include "frontend/sdl/software_target.h"
#include "support/game_process.h"
#include "support/temp_folder.h"

namespace {

constexpr int kW = 180, kH = 320;

bool samePixels(frontend::SoftwareTarget& a, frontend::SoftwareTarget& b) {
    SDL_Surface* sa = a.surface();
    SDL_Surface* sb = b.surface();
    for (int y = 0; y < kH; ++y)
        if (std::memcmp(static_cast<const uint8_t*>(sa->pixels) + y * sa->pitch,
                        static_cast<const uint8_t*>(sb->pixels) + y * sb->pitch, kW * 4) != 0)
            return false;
    return true;
}

TEST(Repaint, PaintingOnlyChangedFramesShowsWhatPaintingEveryFrameShows) {
    test_support::TempFolder dir("repaint");
    test_support::GameProcess process;
    process.options.runtime = {
        .data = engine::DataFolder(dir.path().string()), .memoryStore = true, .seed = 7};
    process.options.beforeStart = [](engine::Runtime& rt) {
        for (int i = 0; i < 64; ++i) rt.random().queue(0);
    };
    std::string error;
    ASSERT_TRUE(process.start("Oyun_Ekrani", error)) << error;
    engine::Runtime& rt = *process.rt;

    frontend::FontFile font;
    ASSERT_TRUE(frontend::loadFont("", font, error)) << error;
    // In the window's own format, as the window paints.
    frontend::SoftwareTarget everyFrame(kW, kH, SDL_PIXELFORMAT_RGB888),
        changedOnly(kW, kH, SDL_PIXELFORMAT_RGB888);
    frontend::Painter always(everyFrame.renderer(), font, nullptr, everyFrame.format()),
        gated(changedOnly.renderer(), font, nullptr, changedOnly.format());
    gated.setKeepsPicture(true);
    frontend::RepaintGate gate;
    int64_t repainted = 0;
    const frontend::View view{0, 0, kW, kH};
    int frames = 0, painted = 0;
    auto frame = [&] {
        rt.frame(1 / 60.f);
        ++frames;
        always.draw(*rt.root(), view, kW, kH);
        uint64_t changes = rt.pictureChanges();
        if (gate.due(changes, false)) {
            gated.draw(*rt.root(), view, kW, kH);
            repainted += gated.played().pixels;
            gate.painted(changes, false);
            ++painted;
        }
        ASSERT_TRUE(samePixels(everyFrame, changedOnly))
            << "frame " << frames << " in " << rt.sceneName();
    };
    auto run = [&](int n) {
        for (int i = 0; i < n && !testing::Test::HasFatalFailure(); ++i) frame();
    };

    run(3);
    const engine::Vec2 middle = rt.input().toScreen({0, 70, 0});
    for (int t = 0; t < 8; ++t) {
        rt.input().press(middle);
        run(12);
        rt.input().release();
        run(t < 7 ? 90 : 240);
    }
    rt.input().key("escape", true);
    run(2);
    rt.input().key("escape", false);
    run(60);
    ASSERT_TRUE(rt.find("panelPause") && rt.find("panelPause")->activeInHierarchy());
    rt.loadScene("Ana_Ekran");
    run(120);
    rt.loadScene("Oyun_Ekrani");
    run(120);
    std::printf("painted %d of %d frames, %.1f %% of their pixels\n", painted, frames,
                100.0 * static_cast<double>(repainted) / (static_cast<double>(painted) * kW * kH));
    EXPECT_GT(frames - painted, frames / 3) << painted << " of " << frames << " painted";
    EXPECT_GT(painted, 100) << "the throws, merges and bursts were painted";
    EXPECT_LT(repainted, int64_t{painted} * kW * kH / 2) << "painted frames repaint their changes";
}

}  // namespace
