/*
 * Connects a screen to the games service. Waking configures the service and then signs in, and a
 * failed sign-in or a leaderboard request without one puts up a timed error text that the frame
 * step takes down. The callbacks hold object handles instead of this pointer, so a late answer
 * finds nothing to call once the screen is gone.
 */
#include "game/rewards/GPlayGames.h"

#include "engine/fresh_statics.h"
#include "engine/games_service.h"
#include "engine/runtime.h"
#include "game/board/KoordKontrol.h"
#include "game/rewards/LeaderboardPanel.h"

#ifndef UPMERGE_LEADERBOARD_ID
#define UPMERGE_LEADERBOARD_ID "upmerge.best_score"
#endif

const char* const GPlayGames::leaderboard_score = UPMERGE_LEADERBOARD_ID;

GPlayGames* GPlayGames::instance = nullptr;

const engine::FreshStatics<GPlayGames> kFresh;  // the values just defined

GPlayGames::~GPlayGames() {
    // A newer screen may have put itself here already; only the current holder clears the pointer.
    if (instance == this) instance = nullptr;
}

void GPlayGames::awake() {
    instance = this;
    engine::GamesServiceConfig config;
    config.debugLog = true;
    config.leaderboards = {leaderboard_score};
    // The view may be drawn frames later, when this screen may be gone.
    config.drawView = [panel =
                           leaderboardPanel](const std::vector<engine::LeaderboardPage>& pages) {
        if (panel)
            if (auto* view = panel->behaviour<LeaderboardPanel>()) view->Show(pages);
    };
    rt().games().activate(config);
    SignIn();
}

void GPlayGames::update() {
    // With fgpnext at 0 the text is hidden from the start, even if the scene left it active.
    if (rt().time().time() > fgpnext)
        if (engine::Object* o = girisHataT.get()) o->setActive(false);
}

void GPlayGames::SignIn() {
    // Already signed in: SignInCallback is not called at all.
    if (rt().games().isSignedIn()) return;
    // The answer may come after this screen is gone.
    rt().games().signIn([self = object().ref()](bool success) {
        if (self)
            if (auto* g = self->behaviour<GPlayGames>()) g->SignInCallback(success);
    });
}

void GPlayGames::SignInCallback(bool success) {
    if (!success) showError();
}

void GPlayGames::ShowLeaderboards() {
    if (rt().games().isSignedIn())
        rt().games().showLeaderboard();
    else
        showError();
}

void GPlayGames::showError() {
    // A repeated failure restarts the wait: errors at 10 s and 11.5 s keep the text up until the
    // first frame after 13.5 s.
    fgpnext = rt().time().time() + kHataSuresi;
    if (engine::Object* o = girisHataT.get()) o->setActive(true);
}

void GPlayGames::ReportScore(engine::Runtime& rt, float score) {
    if (!rt.games().isSignedIn()) return;
    rt.games().reportScore(LeaderboardValue(score), leaderboard_score, [](bool) {});
}

int64_t GPlayGames::LeaderboardValue(float score) {
    // The same whole number a merge adds to the score.
    return KoordKontrol::wholeScore(score);
}
