#pragma once
// A test of the game as a process (game_process.h) on a data folder of the test's own. A test
// that ends with the game stuck fails (way_forward.h) unless it says why it may.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/game_process.h"
#include "support/temp_folder.h"
#include "support/way_forward.h"

namespace test_support {

class GameFixture : public ::testing::Test, public GameProcess {
  protected:
    GameFixture() { options.runtime.data = engine::DataFolder(temp.path()); }
    ~GameFixture() override { end(); }  // before its folder goes
    void TearDown() override {
        expectWayForward(rt.get(), stuckAllowed);
        end();
    }
    // Why this test may end with no way forward (a scene taken apart on purpose); empty if not.
    std::string stuckAllowed;

    // As GameProcess::start, failing the test when the process cannot start.
    void startProcess(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(start(scene, error)) << error;
    }

    // The named object; a test failure when there is none.
    engine::Object* object(const std::string& name) {
        engine::Object* o = find(name);
        EXPECT_NE(o, nullptr) << name << " in " << rt->sceneName();
        return o;
    }
    void tap(const std::string& name) {
        ASSERT_TRUE(GameProcess::tap(find(name))) << name << " in " << rt->sceneName();
    }
    void tap(engine::Object* o) {
        ASSERT_TRUE(GameProcess::tap(o)) << "nothing to tap in " << rt->sceneName();
    }
    bool shown(const std::string& name) {
        engine::Object* o = object(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) {
        return object(name) ? GameProcess::text(name) : "<none>";
    }

    TempFolder temp{"upmerge-game"};
    const std::filesystem::path& dir = temp.path();
};

}  // namespace test_support
