#include "engine/games_service.h"

#include "engine/runtime.h"

namespace engine {

LocalGamesService::LocalGamesService(Runtime& runtime) : runtime_(runtime) {}

void LocalGamesService::activate(const GamesServiceConfig&) {
    state_->activated = true;
}

void LocalGamesService::signIn(Done done) {
    // The outcome is settled when the answer arrives, as a real sign-in ends frames later.
    runtime_.post([state = state_, done = std::move(done)] {
        if (!state->signedIn) state->signedIn = state->signInResult;
        if (done) done(state->signedIn);
    });
}

void LocalGamesService::reportScore(int64_t score, const std::string& leaderboardId, Done done) {
    bool taken = state_->signedIn;
    if (taken) state_->reported.push_back({leaderboardId, score});
    runtime_.post([taken, done = std::move(done)] {
        if (done) done(taken);
    });
}

}  // namespace engine
