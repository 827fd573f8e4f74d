#pragma once
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/fresh_statics.h"
#include "engine/object.h"

namespace engine {
class Runtime;
}

// The games-service controller of a screen: it signs the player in when the screen is created,
// opens the service's leaderboard view on request, and shows a short error text while the player
// is not signed in. The score report of a game over goes through it too.
class GPlayGames : public engine::Behaviour {
  public:
    using Ref = engine::ObjectRef;

    // The game's leaderboard. Its value comes from the service's console: a build setting.
    static const char* const leaderboard_score;
    // How long the error text stays, in seconds of game time.
    static constexpr float kHataSuresi = 2.0f;

    // --- Scene references, filled by the scene data.
    Ref girisHataT;        // the sign-in error text, hidden normally
    Ref leaderboardPanel;  // where the local service draws its view (a LeaderboardPanel)

    float fgpnext = 0;  // until when the error text may stay

    static GPlayGames* instance;  // while a screen that holds one exists
    static void resetStatics() { engine::FreshStatics<GPlayGames>::reset(); }
    // Each static above, named: the reset and the restart test both walk this list.
    template <class Visit>
    static void forEachStatic(Visit&& visit) {
        visit("instance", instance);
    }

    ~GPlayGames() override;
    // Configures and activates the service, then signs in.
    void awake() override;
    // Hides the error text once its time is up.
    void update() override;

    // Starts an interactive sign-in unless the player is signed in already.
    void SignIn();
    // On failure the error text shows for kHataSuresi.
    void SignInCallback(bool success);
    // Signed in: the leaderboard view. Otherwise the error text, with no sign-in attempt.
    void ShowLeaderboards();

    // The game over's report of a new best score: sent only while signed in, and never kept for a
    // later sign-in. The service's answer is of no interest.
    static void ReportScore(engine::Runtime& rt, float score);
    // The value reported for a score: rounded to the nearest whole number (ties to even), limited
    // to the 32-bit signed range, widened to 64 bits.
    static int64_t LeaderboardValue(float score);

  private:
    void showError();
};
