#pragma once
// The tutorial run headless, frame by frame, with taps on its columns and buttons. Each test gets
// a fresh process. "Oyun_Ekrani" is a stand-in that writes nothing, so that what the store holds
// after OK or Skip is what the tutorial wrote; "bos" is an empty scene to come from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/tutorial/htpYonetim.h"
#include "support/game_fixture.h"

namespace tutorial_test {

inline constexpr float kDt = 1.0f / 60.0f;

// The column each step throws into (1 … 5, left to right).
inline constexpr int kStepColumn[] = {0, 3, 2, 2, 3};

class TutorialFixture : public test_support::GameFixture {
  protected:
    void SetUp() override { startProcess(); }

    // Starts a process on a scene, created at game time 0 with no frame run yet. A store kept in
    // the data folder survives a restart; the memory store does not.
    void startProcess(const std::string& scene = "howtoplay", bool memoryStore = true) {
        options.runtime.memoryStore = memoryStore;
        stuckAllowed = "the game screen here is an empty stand-in";
        GameFixture::startProcess(scene);
    }
    void beforeStart() override {
        rt->registerScene("Oyun_Ekrani", [](engine::Runtime&, engine::Object&) {});
        rt->registerScene("bos", [](engine::Runtime&, engine::Object&) {});
    }

    htpYonetim& m() { return *htpYonetim::instance; }
    engine::Object* column(int c) { return find("sutun" + std::to_string(c) + "_I"); }

    // A press and its release on an object's centre (or a point below it), both delivered at
    // the next frame.
    void tap(engine::Object* o, float below = 0) {
        ASSERT_NE(o, nullptr);
        rt->input().press(rt->input().toScreen(o->worldPosition() - engine::Vec3{0, below, 0}));
        rt->input().release();
    }
    // Low on the column, clear of the pop-up, the question and its buttons.
    void tapColumn(int c) { tap(column(c), 320); }

    bool done(int step) const {
        const bool* flags[] = {nullptr, &htpYonetim::yapildi1bool, &htpYonetim::yapildi2bool,
                               &htpYonetim::yapildi3bool, &htpYonetim::yapildi4bool};
        return *flags[step];
    }
    // Taps the column of a step and runs frames until the step is finished; returns how many.
    int playStep(int step, float dt = kDt, int limit = 2000) {
        tapColumn(kStepColumn[step]);
        int n = 0;
        while (!done(step) && n < limit) {
            frames(1, dt);
            ++n;
        }
        EXPECT_LT(n, limit) << "step " << step << " never finished";
        return n;
    }
    void playAll(float dt = kDt) {
        for (int step = 1; step <= 4; ++step) playStep(step, dt);
        frames(1, dt);
    }

    // The driver's view of the tutorial.
    nlohmann::json view() { return game::stateSummary(*rt)["tutorial"]; }
    // Every column's touch, left to right.
    std::vector<bool> touches() {
        std::vector<bool> out;
        for (int c = 1; c <= 5; ++c) out.push_back(column(c)->touchArea()->enabled);
        return out;
    }
    static htp::Colour8 colour8(engine::Object* o) {
        if (!o || !o->image()) return {-1, -1, -1, -1};
        const engine::Color& c = o->image()->color;
        auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    static std::string label(engine::Object* o) {
        return o && o->label() ? o->label()->text : "<none>";
    }
};

}  // namespace tutorial_test

namespace htp {
inline std::ostream& operator<<(std::ostream& os, const Colour8& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace htp
