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
#include "game/rewards/GPlayGames.h"
#include "support/game_fixture.h"

namespace games_test {

inline constexpr float kDt = 1.0f / 64.0f;
inline constexpr int kErrorFrames = 128;  // GPlayGames::kHataSuresi at kDt
inline constexpr int kSignInFrames = engine::LocalGamesService::kSignInFrames;

class GamesFixture : public test_support::GameFixture {
  protected:
    GamesFixture() { options.dt = kDt; }
    // The view dates scores in local time: the tests read it as UTC wherever they run.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // A new process on the same data folder and the same games service settings, opened on
    // `scene`; the screen's creation has asked for its sign-in, no frame has run.
    void startProcess(const std::string& scene, bool signInSucceeds = true) {
        signInSucceeds_ = signInSucceeds;
        GameFixture::startProcess(scene);
    }
    void beforeStart() override {
        engine::LocalGamesSettings settings;
        settings.signInSucceeds = signInSucceeds_;
        settings.playerName = "Ayse";
        settings.clock = [this] { return clock; };
        rt->setGamesService(std::make_unique<engine::LocalGamesService>(*rt, settings));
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

    int64_t clock = 1741780800;  // 12 Mar 2025, noon UTC

  private:
    bool signInSucceeds_ = true;
};

}  // namespace games_test
