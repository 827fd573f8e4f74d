#pragma once
// The app with our own games service, as a player meets it: a process on a screen, stepped at 64
// frames a second (so two seconds of game time are exactly 128 frames), with taps on named
// controls and the store in a data folder of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/games_service.h"
#include "engine/runtime.h"
#include "game/game.h"
#include "game/rewards/GPlayGames.h"
#include "support/finger.h"
#include "support/temp_folder.h"
#include "support/way_forward.h"

namespace games_test {

inline constexpr float kDt = 1.0f / 64.0f;
inline constexpr int kErrorFrames = 128;  // GPlayGames::kHataSuresi at kDt
inline constexpr int kSignInFrames = engine::LocalGamesService::kSignInFrames;

class GamesFixture : public ::testing::Test {
  protected:
    // The view dates scores in local time: the tests read it as UTC wherever they run.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        test_support::expectWayForward(rt.get(), stuckAllowed);
        rt.reset();
    }
    // Why this test may end with no way forward (a scene taken apart on purpose); empty if not.
    std::string stuckAllowed;

    // A new process on the same data folder and the same games service settings, opened on
    // `scene`; the screen's creation has asked for its sign-in, no frame has run.
    void startProcess(const std::string& scene, bool signInSucceeds = true) {
        rt.reset();
        rt = std::make_unique<engine::Runtime>(
            engine::Runtime::Options{.data = engine::DataFolder(temp.path())});
        engine::LocalGamesSettings settings;
        settings.signInSucceeds = signInSucceeds;
        settings.playerName = "Ayse";
        settings.clock = [this] { return clock; };
        rt->setGamesService(std::make_unique<engine::LocalGamesService>(*rt, settings));
        game::registerGame(*rt);
        std::string error;
        ASSERT_TRUE(rt->start(scene, error)) << error;
    }
    // Starts and waits for the creation's sign-in to be answered.
    void startSignedIn(const std::string& scene) {
        startProcess(scene, true);
        frames(kSignInFrames);
        ASSERT_TRUE(games().isSignedIn());
    }

    engine::LocalGamesService& games() {
        return dynamic_cast<engine::LocalGamesService&>(rt->games());
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt->frame(kDt);
    }
    // A finger down on the middle of the named object and up again, one frame each; the click
    // happens in the second frame.
    void tap(const std::string& name) { test_support::tapObject(*rt, name, kDt); }
    void load(const std::string& scene) {
        rt->loadScene(scene);
        frames(1);
    }
    bool shown(const std::string& name) {
        engine::Object* o = rt->find(name);
        EXPECT_NE(o, nullptr) << name << " in " << rt->sceneName();
        return o && o->activeInHierarchy();
    }
    bool errorShown() { return shown("girisHataT"); }
    bool viewShown() { return shown("leaderboardPanel"); }
    nlohmann::json view() { return game::stateSummary(*rt)["games"]["view"]; }
    // The view's rows as "rank name score", the player's own marked with a star.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        const nlohmann::json v = view();
        for (const auto& r : v["rows"])
            out.push_back(r["rank"].get<std::string>() + " " + r["name"].get<std::string>() + " " +
                          r["score"].get<std::string>() + (r["own"].get<bool>() ? " *" : ""));
        return out;
    }
    // A score sent as a game over sends it.
    void reportBest(float score) { GPlayGames::ReportScore(*rt, score); }
    bool logged(const std::string& part) {
        for (const std::string& line : rt->log().pending())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    int64_t clock = 1741780800;  // 12 Mar 2025, noon UTC
    test_support::TempFolder temp{"upmerge-games"};
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace games_test
