#include "engine/games_service.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/runtime.h"

namespace engine {

namespace {

// Runs `work` at the `frames`-th frame from now: each frame's delivery hands it on to the next.
void postAfter(Runtime& rt, int frames, std::function<void()> work) {
    // A count of 0 or less still waits for one delivery, so the work never runs inside the call
    // that asked.
    if (frames <= 1) {
        rt.post(std::move(work));
        return;
    }
    // mutable lets the held work be moved along to the next post instead of copied each frame.
    rt.post([&rt, frames, work = std::move(work)]() mutable {
        postAfter(rt, frames - 1, std::move(work));
    });
}

}  // namespace

std::string loginName() {
    // The name is copied into the returned string, as getpwuid's record may be overwritten by a
    // later call. An empty name counts as missing, here and in the variables below.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "Player";
}

void LocalGamesService::State::debug(Runtime& rt, const std::string& line) const {
    if (config.debugLog) rt.log().info("games: " + line);
}

LocalGamesService::LocalGamesService(Runtime& runtime, LocalGamesSettings settings)
    : runtime_(runtime) {
    state_->settings = std::move(settings);
    if (state_->settings.playerName.empty()) state_->settings.playerName = loginName();
}

// An empty name falls back to the login name, as in the constructor. Scores already reported were
// filed under the earlier name, while the view looks up the current one.
void LocalGamesService::setPlayerName(const std::string& name) {
    state_->settings.playerName = name.empty() ? loginName() : name;
}

void LocalGamesService::activate(const GamesServiceConfig& config) {
    state_->config = config;
    state_->activated = true;
    state_->debug(runtime_, "activated, the local player is \"" + playerName() + "\"");
}

void LocalGamesService::signIn(Done done) {
    state_->signIns.push_back({runtime_.time().frameCount()});
    state_->debug(runtime_, "sign-in requested");
    // An index rather than a reference, since the list may grow or be cleared before the answer
    // comes.
    const size_t request = state_->signIns.size() - 1;
    // The outcome is settled when the answer arrives, as a real sign-in ends frames later.
    postAfter(
        runtime_, kSignInFrames, [&rt = runtime_, state = state_, request, done = std::move(done)] {
            // Someone already signed in stays so even when the settings say to fail. The setting
            // is read now, so a change made while the request was waiting counts.
            if (!state->signedIn) state->signedIn = state->settings.signInSucceeds;
            // onProcessStart() may have emptied the list meanwhile; the outcome is then not
            // recorded, but the caller is still answered.
            if (request < state->signIns.size())
                state->signIns[request] = {state->signIns[request].frame, true, state->signedIn};
            state->debug(rt, state->signedIn ? "signed in as \"" + state->settings.playerName + "\""
                                             : std::string("sign-in failed"));
            if (done) done(state->signedIn);
        });
}

void LocalGamesService::showLeaderboard() {
    if (!state_->signedIn) {
        state_->debug(runtime_, "leaderboard view refused: not signed in");
        return;
    }
    // Counted when asked for, even if no view is drawn in the end.
    ++state_->leaderboardViews;
    state_->debug(runtime_, "leaderboard view opened");
    // The pages are read when the view opens, a frame on, as a real view loads its own.
    runtime_.post([&rt = runtime_, state = state_] {
        // Checked at delivery: the game may have stopped since, and a configuration need not set a
        // view.
        if (!state->config.drawView || !rt.running()) return;
        ScoreTable& table = rt.prefs().scores();
        std::vector<LeaderboardPage> pages;
        for (const std::string& id : state->config.leaderboards)
            pages.push_back({id, state->settings.playerName, table.best(id, kViewRows),
                             table.bestOf(id, state->settings.playerName), ""});
        state->config.drawView(pages);
    });
}

void LocalGamesService::reportScore(int64_t score, const std::string& leaderboardId, Done done) {
    bool taken = state_->signedIn && runtime_.running();
    const std::string what = "score " + std::to_string(score) + " to \"" + leaderboardId + "\"";
    // taken can turn false twice: here for a refused score, and below when add() reports that it
    // was not stored.
    if (taken) {
        const LocalGamesSettings& s = state_->settings;
        taken = runtime_.prefs().scores().add(
            {leaderboardId, score, s.playerName, s.clock ? s.clock() : 0});
        // A score the table could not store yet is not answered as taken: it waits in the table
        // for a later write, and the answer says so.
        state_->debug(runtime_, taken ? "reported " + what
                                      : what + " not stored yet; it waits for a later write");
    } else {
        state_->debug(runtime_, "refused " + what + ": not signed in");
    }
    // Refused reports are recorded too; reported() filters them out.
    state_->reports.push_back({leaderboardId, score, taken, runtime_.time().frameCount()});
    // The result is already settled and only its delivery waits, so this needs nothing from the
    // service or its state.
    runtime_.post([taken, done = std::move(done)] {
        if (done) done(taken);
    });
}

// Clears the State in place rather than replacing it, because answers still on their way share it.
// The settings are left out on purpose: they belong to the runner, not to the game's process.
void LocalGamesService::onProcessStart() {
    State& s = *state_;
    s.config = {};
    s.activated = false;
    s.signedIn = false;
    s.leaderboardViews = 0;
    s.signIns.clear();
    s.reports.clear();
}

std::vector<LocalGamesService::Report> LocalGamesService::reported() const {
    std::vector<Report> out;
    for (const Report& r : state_->reports)
        if (r.taken) out.push_back(r);
    return out;
}

}  // namespace engine
