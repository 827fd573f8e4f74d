#pragma once
// The game as one process: a runtime on a data folder with the game registered, started on a
// scene as the app starts it, and the few things every test does to it (frames, taps, loads,
// looks at named objects, log lines, sounds, driver commands). Free of gtest, so the fuzz targets
// run it too; tests take it through the fixture in game_fixture.h.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "frontend/headless/driver.h"
#include "game/game.h"

namespace test_support {

struct ProcessOptions {
    // The data folder, the memory store, the seed, the view, --reduced-motion.
    engine::Runtime::Options runtime;
    float dt = 1.0f / 60.0f;  // a frame's step
    bool driver = false;      // a headless driver over the process, for send()
    // What GameProcess::beforeStart runs unless a fixture gives its own.
    std::function<void(engine::Runtime&)> beforeStart;
};

class GameProcess {
  public:
    virtual ~GameProcess() = default;
    ProcessOptions options;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<frontend::Driver> driver;

    // A new process on the options' data folder (the last one ends first), opened on `scene`:
    // created at game time 0, no frame run yet. False, with `error`, when it cannot start.
    bool start(const std::string& scene, std::string& error) {
        driver.reset();
        rt.reset();
        rt = std::make_unique<engine::Runtime>(options.runtime);
        game::registerGame(*rt);
        beforeStart();
        if (!rt->start(scene, error)) return false;
        if (options.driver) driver = std::make_unique<frontend::Driver>(*rt, scene);
        return true;
    }
    void end() {
        driver.reset();
        rt.reset();
    }

    // Runs between the registration of the game and the process start: a test's ad network,
    // games service, draws, clip lengths or stand-in scenes.
    virtual void beforeStart() {
        if (options.beforeStart) options.beforeStart(*rt);
    }

    void frames(int n = 1) { frames(n, options.dt); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    // A load as a screen's button does it: at the end of the next frame.
    void load(const std::string& scene) {
        rt->loadScene(scene);
        frames(1);
    }
    engine::Object* find(const std::string& name) const { return rt->find(name); }
    // A finger down on the middle of the object and up again, one frame each, as the driver's
    // tap does: a button clicks in the second frame. False when there is no such object.
    bool tap(engine::Object* o) {
        if (!o) return false;
        rt->input().press(rt->input().toScreen(o->worldPosition()));
        frames(1);
        rt->input().release();
        frames(1);
        return true;
    }
    bool shown(const std::string& name) const {
        engine::Object* o = find(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) const {
        engine::Object* o = find(name);
        return o && o->label() ? o->label()->text : "<none>";
    }
    // A log line not yet drained holds `part`.
    bool logged(const std::string& part) const {
        for (const std::string& line : rt->log().pending())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // The sounds played since the last call.
    std::vector<engine::PlayedSound> sounds() { return rt->audio().drainPlayed(); }
    // One driver line and its answer.
    nlohmann::json send(const std::string& line) {
        return nlohmann::json::parse(driver->handle(line));
    }
};

}  // namespace test_support
