#pragma once
// The app as a player starts it: a process on the first scene, stepped frame by frame at 60 fps,
// with taps on named controls. The store is the real one in a data folder of the test's own, so
// a restart of the process reads back what the last one stored.
#include <gtest/gtest.h>

#include <string>

#include "game/mainscreen/AS_Yonetim.h"
#include "support/game_fixture.h"

namespace main_screen_test {

inline constexpr float kDt = 1.0f / 60.0f;

class MainScreenFixture : public test_support::GameFixture {
  protected:
    void SetUp() override { startProcess(); }

    // A new process on the same data folder, opened on `scene` (the app's first scene by
    // default); nothing has run a frame yet.
    void startProcess(const std::string& scene = game::firstScene()) {
        GameFixture::startProcess(scene);
    }

    void key(bool down) { rt->input().setKey("escape", down); }

    bool interactable(const std::string& name) {
        engine::Object* o = object(name);
        return o && o->button() && o->button()->interactable;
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
};

}  // namespace main_screen_test
