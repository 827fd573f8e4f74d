/*
 * Signs the player in to a games server, reports scores with the game's recording as proof, and
 * shows the leaderboard. A score goes into the local table and the outbox first; `flush` then
 * sends the outbox one report at a time, each final answer starting the next. Requests leave
 * through the transport, and their answers are posted back to the runtime, so the shared state is
 * touched on the main thread. Sign-in, a fetched leaderboard and a periodic tick also start a
 * flush, so reports held back by an outage go out later.
 */
#include "online/online_games_service.h"

#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/runtime.h"

namespace online {

using nlohmann::json;

namespace {

// "2026-12-25T13:20:52Z" as seconds since 1970; 0 when it is not one.
int64_t isoSeconds(const std::string& text) {
    // Only the six numbers are required; whatever follows the seconds is not looked at.
    std::tm t{};
    if (sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
               &t.tm_min, &t.tm_sec) != 6)
        return 0;
    // `tm` counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // `timegm` reads the fields as UTC, whatever the machine's time zone.
    return static_cast<int64_t>(timegm(&t));
}

// A key missing from the row falls back to 0 or an empty text, and a missing date gives time 0.
engine::RankedScore rankedOf(const json& row, const std::string& board) {
    engine::RankedScore r;
    r.rank = row.value("rank", 0);
    r.row.board = board;
    r.row.score = row.value("score", int64_t{0});
    r.row.name = row.value("name", "");
    r.row.time = isoSeconds(row.value("achieved", ""));
    return r;
}

std::string errorOf(const HttpResponse& r) {
    // Status 0 stands for no HTTP answer at all, so the transport's own error is the message;
    // otherwise it reads like "HTTP 409: name taken".
    if (r.status == 0) return r.error.empty() ? "no answer" : r.error;
    json j = json::parse(r.body, nullptr, false);
    const std::string said = j.is_object() ? j.value("error", "") : "";
    return "HTTP " + std::to_string(r.status) + (said.empty() ? "" : ": " + said);
}

// A server that did not answer, or answered that it cannot now: worth trying again later.
bool tryAgainLater(int status) {
    return status == 0 || status == 408 || status == 429 || status >= 500;
}

}  // namespace

// Held by shared pointer: each pending answer and tick keeps a reference, so it can outlive the
// service. They test `transport` to learn whether the service is still there.
struct OnlineGamesService::State {
    engine::Runtime& rt;
    Transport* transport = nullptr;  // null once the service is gone
    OnlineSettings settings;
    OnlineOptions options;
    engine::GamesServiceConfig config;
    GameRecording recording;
    Outbox outbox;
    bool signedIn = false;
    bool offline = false;
    // True while a report is under way, so that the same outbox entry is not sent twice at once.
    bool sending = false;
    int generation = 0;  // of the retry ticks: one chain of them a process
    int framesToRetry = kRetryFrames;

    // `recording` reads `options.version`, so `options` has to stay declared before it.
    State(engine::Runtime& r, OnlineSettings s, OnlineOptions o)
        : rt(r),
          settings(std::move(s)),
          options(std::move(o)),
          recording(options.version),
          outbox(r.data()) {}

    // The signed-in state as the game sees it, written into the recording where it changes, so
    // that a replay's own stand-in service is signed in exactly when this one was.
    void setSignedIn(bool v) {
        signedIn = v;
        recording.serviceCommand({{"cmd", "games"}, {"signed_in", v}});
    }

    void log(const std::string& line) {
        if (config.debugLog) rt.log().info("games: " + line);
    }

    // Sends a request; the answer runs `then` on the main thread, between frames.
    void send(std::shared_ptr<State> self, HttpRequest request,
              std::function<void(const HttpResponse&)> then) {
        // With the service gone the request is dropped and `then` does not run.
        if (!transport) return;
        transport->send(std::move(request),
                        [self = std::move(self), then = std::move(then)](HttpResponse r) {
                            self->rt.post([self, then, r = std::move(r)] {
                                // Tested when the posted task runs and not when the answer
                                // arrives, since the service may be destroyed in between.
                                if (self->transport) then(r);
                            });
                        });
    }

    void saveSettings() {
        std::string error;
        if (!settings.save(rt.data(), error)) log("cannot keep the account: " + error);
    }

    // Asks for a new player and retries itself under another name when the server turns the name
    // down. `attempt` runs from 0 to 3, so at most four requests are made before `done` gets
    // false.
    void createAccount(const std::shared_ptr<State>& self, std::string name, int attempt,
                       Done done) {
        send(self, {"POST", "/v1/players", json{{"name", name}}.dump(), ""},
             [self, name, attempt, done](const HttpResponse& r) {
                 State& s = *self;
                 json body = json::parse(r.body, nullptr, false);
                 if (r.status == 201 && body.is_object() && body.contains("token")) {
                     s.settings.token = body.value("token", "");
                     s.settings.name = body.value("name", name);
                     s.settings.player = body.value("player", 0LL);
                     // The token is stored with its server, so `signIn` can tell when the setting
                     // has moved to another one.
                     s.settings.tokenServer = s.transport->server();
                     s.saveSettings();
                     s.setSignedIn(true);
                     s.offline = false;
                     s.log("signed in as a new player \"" + s.settings.name + "\"");
                     if (done) done(true);
                     // Reports kept from an earlier account or an outage go out under the new
                     // token.
                     s.flush(self);
                     return;
                 }
                 // A name in use, or one the server will not show: a numbered one instead.
                 if ((r.status == 409 || r.status == 422) && attempt < 3) {
                     std::random_device rd;
                     // Gives 1000 to 9999: a draw of 12345 leaves 3345 after the remainder and
                     // becomes 4345.
                     const std::string number = std::to_string(1000 + rd() % 9000);
                     // The base is taken afresh rather than from `name`, so numbers do not pile
                     // up: after "Ann 4345" comes "Ann 7012". With 422 the name itself is
                     // unwelcome, so a neutral one replaces it.
                     const std::string base = r.status == 409 ? s.baseName() : "Player";
                     s.createAccount(self, base + " " + number, attempt + 1, done);
                     return;
                 }
                 s.offline = tryAgainLater(r.status);
                 s.log("sign-in failed: " + errorOf(r));
                 if (done) done(false);
             });
    }

    std::string baseName() const {
        const std::string& n = options.playerName;
        return n.empty() ? engine::loginName() : n;
    }

    // Sends one waiting report and returns; the answer decides what follows. A final answer,
    // accepted or refused, removes the report and calls this again, while a 401 or a passing
    // failure keeps it and stops. Calling it at any time is harmless, as it returns at once when
    // signed out, without a token or already sending.
    void flush(const std::shared_ptr<State>& self) {
        if (sending || !signedIn || settings.token.empty()) return;
        WaitingReport w;
        std::string error;
        const bool any = outbox.oldest(w, error);
        if (!error.empty()) log(error);
        if (!any) return;
        sending = true;
        json body = {{"score", w.score}, {"recording", w.recording}};
        // By default `dump` throws on invalid UTF-8; `replace` substitutes the bad bytes, so an
        // odd byte in the recording cannot stop the report.
        send(self,
             {"POST", "/v1/leaderboards/" + w.leaderboard + "/scores",
              body.dump(-1, ' ', false, json::error_handler_t::replace), settings.token},
             [self, w](const HttpResponse& r) {
                 State& s = *self;
                 s.sending = false;
                 if (r.status == 200 || r.status == 202) {
                     s.offline = false;
                     s.outbox.remove(w);
                     json j = json::parse(r.body, nullptr, false);
                     s.log("sent score " + std::to_string(w.score) + " to \"" + w.leaderboard +
                           "\" (submission " +
                           (j.is_object() ? j.value("submission", json()).dump() : "?") + ")");
                     s.flush(self);
                     return;
                 }
                 if (r.status == 401) {
                     // The account is gone: the next sign-in makes a new one, which sends it.
                     s.settings.token.clear();
                     s.setSignedIn(false);
                     s.log("the server no longer knows this player; kept the report");
                     return;
                 }
                 if (tryAgainLater(r.status)) {
                     // A 408 or 429 did come from a server that is up, so the report waits without
                     // counting as offline.
                     s.offline = r.status == 0 || r.status >= 500;
                     s.log("could not send score " + std::to_string(w.score) + " (" + errorOf(r) +
                           "); kept for later");
                     return;
                 }
                 // Any other status is final. Keeping the report would block those behind it,
                 // since the outbox is sent from its oldest entry.
                 s.outbox.remove(w);
                 s.log("the server refused score " + std::to_string(w.score) + ": " + errorOf(r));
                 s.flush(self);
             });
    }

    std::vector<engine::LeaderboardPage> localPages(const std::string& note) {
        std::vector<engine::LeaderboardPage> pages;
        engine::ScoreTable& table = rt.prefs().scores();
        // The same choice of name as in `reportScore`, so that `bestOf` finds the rows stored
        // there.
        const std::string name = settings.name.empty() ? baseName() : settings.name;
        for (const std::string& id : config.leaderboards) {
            pages.push_back({id, name, table.best(id, 10), table.bestOf(id, name), note});
        }
        return pages;
    }

    // Every frame: what waits is tried again now and then.
    void tick(const std::shared_ptr<State>& self, int chain) {
        // A tick from an earlier chain sees a newer `generation` and does not post itself again,
        // which ends that chain.
        if (chain != generation || !transport) return;
        if (--framesToRetry <= 0) {
            framesToRetry = kRetryFrames;
            if (signedIn && outbox.size() > 0) flush(self);
        }
        rt.post([self, chain] { self->tick(self, chain); });
    }
};

OnlineGamesService::OnlineGamesService(engine::Runtime& rt, std::unique_ptr<Transport> transport,
                                       OnlineSettings settings, OnlineOptions options)
    : state_(std::make_shared<State>(rt, std::move(settings), std::move(options))),
      transport_(std::move(transport)) {
    state_->transport = transport_.get();
}

OnlineGamesService::~OnlineGamesService() {
    // Answers still on their way find no service and do nothing.
    state_->transport = nullptr;
    transport_.reset();
}

GameRecording& OnlineGamesService::recording() {
    return state_->recording;
}

bool OnlineGamesService::offline() const {
    return state_->offline;
}

bool OnlineGamesService::isSignedIn() const {
    return state_->signedIn;
}

void OnlineGamesService::activate(const engine::GamesServiceConfig& config) {
    State& s = *state_;
    // Read before `config` is replaced. `onProcessStart` empties the config, so the first
    // activation of each process starts a tick chain, and later ones with leaderboards set do not
    // start a second.
    const bool first = s.config.leaderboards.empty();
    s.config = config;
    if (first) {
        s.log("activated, on the server " + transport_->server());
        ++s.generation;
        s.rt.post([self = state_, chain = s.generation] { self->tick(self, chain); });
    }
}

void OnlineGamesService::signIn(Done done) {
    State& s = *state_;
    auto self = state_;
    if (s.signedIn) {
        // Posted rather than called here, so `done` runs after `signIn` has returned, as it does
        // on the paths that ask the server.
        s.rt.post([done] {
            if (done) done(true);
        });
        return;
    }
    s.log("sign-in requested");
    // A token from another server names nobody there.
    if (s.settings.token.empty() || s.settings.tokenServer != transport_->server()) {
        s.createAccount(self, s.baseName(), 0, done);
        return;
    }
    // Checks the stored token. A 200 signs in, a 401 leads to a new account, and anything else
    // signs in offline.
    s.send(self, {"GET", "/v1/me", "", s.settings.token}, [self, done](const HttpResponse& r) {
        State& st = *self;
        json body = json::parse(r.body, nullptr, false);
        if (r.status == 200 && body.is_object()) {
            st.setSignedIn(true);
            st.offline = false;
            st.settings.name = body.value("name", st.settings.name);
            st.log("signed in as \"" + st.settings.name + "\"");
            if (done) done(true);
            st.flush(self);
        } else if (r.status == 401) {
            st.settings.token.clear();
            st.log("the server no longer knows this player; a new account");
            st.createAccount(self, st.baseName(), 0, done);
        } else {
            // The account is known: play goes on signed in, and what is reported waits.
            st.setSignedIn(true);
            // Set so that the state shows the server was not reached; the next good answer clears
            // it.
            st.offline = true;
            st.log("the server did not answer (" + errorOf(r) + "); signed in offline");
            if (done) done(true);
        }
    });
}

void OnlineGamesService::showLeaderboard() {
    State& s = *state_;
    if (!s.signedIn || s.config.leaderboards.empty()) return;
    auto self = state_;
    // Only the first configured leaderboard is shown.
    const std::string id = s.config.leaderboards.front();
    s.send(self, {"GET", "/v1/leaderboards/" + id, "", s.settings.token},
           [self, id](const HttpResponse& r) {
               State& st = *self;
               // The runtime may have stopped, or the config been reset, while the request was
               // under way.
               if (!st.config.drawView || !st.rt.running()) return;
               json body = json::parse(r.body, nullptr, false);
               // The object test has to come before `body["top"]`, which throws on a text or a
               // number. On an object a missing key yields null, which fails the array test and
               // leads to the local pages.
               if (r.status != 200 || !body.is_object() || !body["top"].is_array()) {
                   // A refusal such as 404 says nothing about the connection, so an earlier
                   // offline state is kept.
                   st.offline = tryAgainLater(r.status) || st.offline;
                   st.log("leaderboard view offline: " + errorOf(r));
                   st.config.drawView(st.localPages("Offline · this machine's scores"));
                   return;
               }
               st.offline = false;
               engine::LeaderboardPage page;
               page.id = id;
               page.player = body.value("player", st.settings.name);
               page.note = "Online · signed in as " + page.player;
               for (const json& row : body["top"]) page.top.push_back(rankedOf(row, id));
               if (body["own"].is_object()) page.own = rankedOf(body["own"], id);
               st.log("leaderboard view opened");
               st.config.drawView({page});
               // The server has just answered, a good moment to send what waits.
               st.flush(self);
           });
}

// `done` receives true once the report is in the outbox, not when the server has accepted it.
// While signed in and running, the local table gets the score even if the report cannot be kept.
void OnlineGamesService::reportScore(int64_t score, const std::string& leaderboardId, Done done) {
    State& s = *state_;
    bool taken = s.signedIn && s.rt.running();
    if (taken) {
        // This machine's copy, for the view while offline.
        const std::string name = s.settings.name.empty() ? s.baseName() : s.settings.name;
        s.rt.prefs().scores().add(
            {leaderboardId, score, name, s.options.clock ? s.options.clock() : 0});
        // An empty text means the recording was cut, and a cut recording is not sent as proof.
        const std::string proof = s.recording.text();
        std::string error;
        if (proof.empty()) {
            s.log("score " + std::to_string(score) +
                  " kept on this machine only: the game's recording outgrew its buffer");
            taken = false;
        } else if (!s.outbox.add(leaderboardId, score, proof, error)) {
            s.log("score " + std::to_string(score) + " kept on this machine only: " + error);
            taken = false;
        } else {
            s.log("reported score " + std::to_string(score) + " to \"" + leaderboardId + "\"");
            // If another report is under way this does nothing, and the new one follows when that
            // is settled.
            s.flush(state_);
        }
    }
    s.rt.post([done, taken] {
        if (done) done(taken);
    });
}

// Resets what belongs to one process and retires the running tick chain. The account and the
// outbox stay, so waiting reports go out after the next sign-in.
void OnlineGamesService::onProcessStart() {
    State& s = *state_;
    s.signedIn = false;
    s.sending = false;
    s.config = {};
    ++s.generation;
}

}  // namespace online
