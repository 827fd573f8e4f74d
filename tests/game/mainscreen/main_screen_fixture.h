#pragma once
// The app as a player starts it: a process on the first scene, stepped frame by frame at 60 fps,
// with taps on named controls. The store is the real one in a data folder of the test's own, so
// a restart of the process reads back what the last one stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime.h"
#include "game/game.h"
#include "game/mainscreen/AS_Yonetim.h"
#include "support/finger.h"
#include "support/temp_folder.h"
#include "support/way_forward.h"

namespace main_screen_test {

inline constexpr float kDt = 1.0f / 60.0f;

class MainScreenFixture : public ::testing::Test {
  protected:
    void SetUp() override { startProcess(); }
    void TearDown() override {
        test_support::expectWayForward(rt.get(), stuckAllowed);
        rt.reset();
    }
    // Why this test may end with no way forward (a scene taken apart on purpose); empty if not.
    std::string stuckAllowed;

    // A new process on the same data folder, opened on `scene` (the app's first scene by
    // default); nothing has run a frame yet.
    void startProcess(const std::string& scene = game::firstScene()) {
        rt.reset();
        rt = std::make_unique<engine::Runtime>(
            engine::Runtime::Options{.data = engine::DataFolder(temp.path())});
        game::registerGame(*rt);
        beforeStart();
        std::string error;
        ASSERT_TRUE(rt->start(scene, error)) << error;
    }
    // Runs between the registration of the game and the process start (a test's clip lengths).
    virtual void beforeStart() {}

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt->frame(kDt);
    }
    // A finger down on the middle of the named object and up again, one frame each, as the
    // driver's tap does; the click happens in the second frame.
    void tap(const std::string& name) { test_support::tapObject(*rt, name, kDt); }
    // A load as a screen's button does it: at the end of the next frame.
    void load(const std::string& scene) {
        rt->loadScene(scene);
        frames(1);
    }
    void key(bool down) { rt->input().setKey("escape", down); }

    engine::Object* object(const std::string& name) {
        engine::Object* o = rt->find(name);
        EXPECT_NE(o, nullptr) << name << " in " << rt->sceneName();
        return o;
    }
    bool shown(const std::string& name) {
        engine::Object* o = object(name);
        return o && o->activeInHierarchy();
    }
    bool interactable(const std::string& name) {
        engine::Object* o = object(name);
        return o && o->button() && o->button()->interactable;
    }
    std::string text(const std::string& name) {
        engine::Object* o = object(name);
        return o && o->label() ? o->label()->text : "<no label>";
    }
    // The picture a switch button shows: its image's icon.
    std::string picture(const std::string& name) {
        engine::Object* o = object(name);
        return o && o->image() ? o->image()->icon : "<no image>";
    }
    // The four main buttons switched together.
    bool mainButtons(bool on) {
        for (const char* b : {"playB", "free100AdB", "settingsB", "exitB"})
            if (interactable(b) != on) return false;
        return true;
    }
    nlohmann::json music() { return game::stateSummary(*rt)["music"]; }

    test_support::TempFolder temp{"upmerge-main"};
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace main_screen_test
