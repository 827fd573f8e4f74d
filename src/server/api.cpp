/*
 * Serves the leaderboard's JSON API over HTTP: accounts, score reports, their verdicts and the
 * board itself. A request first passes the rate limit, then its route's handler, which checks the
 * input, finds the player by token where one is needed, and asks the store. A reported score is
 * only queued here; its state is read back later under the submission's number. Helpers that
 * refuse a request write the answer themselves, so a handler must return at once when one gives it
 * nothing.
 */
#include "server/api.h"

#include <httplib.h>

#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "server/display_name.h"
#include "server/store.h"
#include "server/token.h"

namespace server {

using nlohmann::json;

namespace {

// Invalid UTF-8 is replaced rather than thrown on: error texts repeat parts of the request, such
// as a leaderboard's id from the path, and those may hold any bytes.
void reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void fail(httplib::Response& res, int status, const std::string& why) {
    reply(res, status, {{"error", why}});
}

void unavailable(httplib::Response& res, const StoreError&) {
    // The database's own words stay in the server: they may name its tables and hosts.
    res.set_header("Retry-After", "5");
    fail(res, 503, "the leaderboard's database is unavailable; try again later");
}

// The bearer token of the request, or empty.
std::string bearer(const httplib::Request& req) {
    const std::string h = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // The comparison is case-sensitive, and a header shorter than the prefix simply differs, so
    // "bearer abc" and a missing header both give an empty token.
    return h.compare(0, prefix.size(), prefix) == 0 ? h.substr(prefix.size()) : "";
}

// `own` is the asking player's id, or 0 for a view without a token; 0 is also what the store gives
// for no player.
json rowJson(const BoardRow& r, long long own) {
    return {{"rank", r.rank},
            {"name", r.name},
            {"score", r.score},
            {"achieved", r.achieved},
            {"own", r.player == own}};
}

// Both the answer to a report and the later status use this form, so a client reads them alike;
// "reason" is present only when there is one.
json submissionJson(const Submission& s) {
    json j = {{"submission", s.id},
              {"leaderboard", s.leaderboard},
              {"score", s.score},
              {"state", s.state}};
    if (!s.reason.empty()) j["reason"] = s.reason;
    return j;
}

// The route's one captured part (a leaderboard's id, a submission's number).
std::string captured(const httplib::Request& req) {
    return req.matches.size() > 1 ? req.matches[1].str() : "";
}

// The number of the current whole minute since 1970, under which requests are counted: seconds 60
// to 119 are minute 1, and at second 120 a new count begins.
long long minuteNow() {
    return std::chrono::duration_cast<std::chrono::minutes>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// httplib runs handlers on several threads at once. The members here are not changed after
// construction, and each request takes its own connection from the pool, so the class needs no
// lock.
class Api {
  public:
    Api(ConnectionPool& pool, const ApiOptions& o) : pool_(pool), o_(o) {}

    // The signed-in player of a request; answers 401 (or 503) itself when there is none.
    std::optional<Player> player(const httplib::Request& req, httplib::Response& res) {
        const std::string token = bearer(req);
        // The form is checked before a connection is taken, so a missing or malformed token costs
        // no query.
        if (!looksLikeToken(token)) {
            fail(res, 401, "no valid token: sign in first (Authorization: Bearer TOKEN)");
            return std::nullopt;
        }
        StoreError e;
        auto db = pool_.take();
        // The store knows a token only by its hash. An empty result means the query failed (503);
        // a player with id 0 means it ran and found nobody (401).
        std::optional<Player> p = store::playerByToken(*db, sha256Hex(token), e);
        if (!p) {
            unavailable(res, e);
            return std::nullopt;
        }
        if (p->id == 0) {
            fail(res, 401, "the token belongs to no player");
            return std::nullopt;
        }
        return p;
    }

    // Counts the request against its address and its token; answers 429 itself when over.
    bool allowed(const httplib::Request& req, httplib::Response& res) {
        const long long minute = minuteNow();
        auto over = [&](const std::string& key, long long limit) {
            // A limit of 0 or less turns that count off. Otherwise a count equal to the limit
            // still passes: with 60, a count of 61 is refused.
            if (limit <= 0) return false;
            StoreError e;
            auto db = pool_.take();
            std::optional<long long> n = store::countRequest(*db, key, minute, e);
            // Counting needs the database, as the request does: an outage is answered there.
            return n && *n > limit;
        };
        const std::string token = bearer(req);
        // The prefixes keep the two kinds of key apart, and the token goes in as part of its hash,
        // never as itself. An address over its limit ends the test, so the token is not counted
        // then.
        if (over("a:" + clientAddress(req), o_.perAddress) ||
            (looksLikeToken(token) && over("t:" + sha256Hex(token).substr(0, 32), o_.perToken))) {
            res.set_header("Retry-After", "60");
            fail(res, 429, "too many requests; try again in a minute");
            return false;
        }
        return true;
    }

    // The address a request came from: the connection's, or the proxy's word for it.
    std::string clientAddress(const httplib::Request& req) const {
        if (!o_.forwardedFor || !req.has_header("X-Forwarded-For")) return req.remote_addr;
        std::string chain = req.get_header_value("X-Forwarded-For");
        // Each proxy appends the address it saw, so only the last entry is the nearest proxy's
        // word; those before it may have come from the client. "a, b" gives "b"; a blank last
        // entry falls back to the connection's address.
        const size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        const size_t from = last.find_first_not_of(' ');
        return from == std::string::npos ? req.remote_addr : last.substr(from);
    }

    void signUp(const httplib::Request& req, httplib::Response& res) {
        json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return fail(res, 400, "the body is not a JSON object");
        if (!body.contains("name") || !body["name"].is_string())
            return fail(res, 400, "a sign-in needs \"name\", a string");
        DisplayName name = checkDisplayName(body["name"].get<std::string>());
        if (!name.ok) return fail(res, 422, name.error);
        // The plain token exists only in this call and its answer, while the store receives the
        // hash. A client that loses the answer cannot ask for the token again.
        const std::string token = newToken();
        if (token.empty()) return fail(res, 503, "the server cannot make a token now");
        bool taken = false;
        StoreError e;
        auto db = pool_.take();
        std::optional<Player> p =
            store::createPlayer(*db, sha256Hex(token), name.shown, name.key, taken, e);
        // Tested before the empty result, so that a name conflict is answered as 409 and not as a
        // database failure.
        if (taken)
            return fail(res, 409,
                        "the name \"" + name.shown + "\" is taken, or reads as one that is");
        if (!p) return unavailable(res, e);
        reply(res, 201, {{"player", p->id}, {"name", p->name}, {"token", token}});
    }

    void me(const httplib::Request& req, httplib::Response& res) {
        if (auto p = player(req, res)) reply(res, 200, {{"player", p->id}, {"name", p->name}});
    }

    void report(const httplib::Request& req, httplib::Response& res) {
        const std::string board = captured(req);
        if (!o_.leaderboards.count(board))
            return fail(res, 404, "no leaderboard \"" + board + "\"");
        auto p = player(req, res);
        if (!p) return;
        json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object())
            return fail(res, 400, "the body is not a JSON object");
        if (!body.contains("score") || !body["score"].is_number_integer() ||
            !body.contains("recording") || !body["recording"].is_string())
            return fail(res, 400,
                        "a report needs \"score\" (a whole number) and \"recording\" (its text)");
        // A whole number above the signed range wraps here: 18446744073709551615 becomes -1 and is
        // refused by the range test below.
        const long long score = body["score"].get<long long>();
        if (score < 0 || score > 2147483647)
            return fail(res, 422, "the score is outside 0 … 2147483647");
        // A reference, as a recording can be large; it points into `body`, which must stay
        // unchanged until the submit below.
        const std::string& recording = body["recording"].get_ref<const std::string&>();
        if (recording.empty() || recording.size() > o_.caps.maxBytes)
            return fail(
                res, 413,
                "the recording must hold 1 to " + std::to_string(o_.caps.maxBytes) + " bytes");
        // JSON text can carry this character as an escape, so it has to be looked for after
        // parsing.
        if (recording.find('\0') != std::string::npos)
            return fail(res, 422, "the recording holds a NUL character");
        bool duplicate = false;
        StoreError e;
        auto db = pool_.take();
        // Each report costs a replay: a player's waiting ones are few.
        std::optional<long long> waiting = store::queuedOf(*db, p->id, e);
        if (!waiting) return unavailable(res, e);
        if (*waiting >= o_.maxQueuedPerPlayer) {
            res.set_header("Retry-After", "10");
            return fail(res, 429,
                        std::to_string(*waiting) + " reports of yours wait for verification");
        }
        std::optional<Submission> s =
            store::submit(*db, p->id, board, score, recording, duplicate, e);
        if (!s) return unavailable(res, e);
        json out = submissionJson(*s);
        out["duplicate"] = duplicate;
        // 202 says that the report is accepted but not yet judged; 200 that it was known already,
        // with the state it has now.
        reply(res, duplicate ? 200 : 202, out);
    }

    void status(const httplib::Request& req, httplib::Response& res) {
        auto p = player(req, res);
        if (!p) return;
        long long id = 0;
        try {
            // The route lets only digits through, but a number too long for the type still throws;
            // it can name no submission, hence 404.
            id = std::stoll(captured(req));
        } catch (const std::exception&) {
            return fail(res, 404, "no such submission");
        }
        // ?wait=S: answers once the verdict is in, or after S seconds (at most 30).
        double wait = 0;
        if (req.has_param("wait")) {
            try {
                // Clamping makes 100 into 30 and -1 into 0. With 0 the loop below still looks once
                // and then answers.
                wait = std::clamp(std::stod(req.get_param_value("wait")), 0.0, 30.0);
            } catch (const std::exception&) {
                return fail(res, 400, "wait must be a number of seconds");
            }
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
        for (;;) {
            StoreError e;
            std::optional<Submission> s;
            {
                // The block gives the connection back before the sleep; otherwise each waiting
                // client would hold one for up to 30 seconds.
                auto db = pool_.take();
                s = store::submission(*db, id, e);
            }
            if (!s) return unavailable(res, e);
            // Another player's submission gets the same answer as one that does not exist, so
            // numbers cannot be probed for what others sent.
            if (s->id == 0 || s->player != p->id) return fail(res, 404, "no such submission");
            if (s->state != "queued" || std::chrono::steady_clock::now() >= until)
                return reply(res, 200, submissionJson(*s));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    void view(const httplib::Request& req, httplib::Response& res) {
        const std::string board = captured(req);
        if (!o_.leaderboards.count(board))
            return fail(res, 404, "no leaderboard \"" + board + "\"");
        // Signed in: the player's own place too. Without a token the view is the top alone.
        std::optional<Player> p;
        // A token that is sent must be valid: a bad one is answered with 401, not with the view
        // for everyone.
        if (req.has_header("Authorization")) {
            p = player(req, res);
            if (!p) return;
        }
        StoreError e;
        auto db = pool_.take();
        auto best = store::top(*db, board, o_.topRows, e);
        if (!best) return unavailable(res, e);
        // The fields are there from the start, so a view without a token has the same shape, with
        // "own" null and "around" an empty list.
        json out = {{"leaderboard", board},
                    {"top", json::array()},
                    {"own", nullptr},
                    {"around", json::array()}};
        const long long own = p ? p->id : 0;
        for (const BoardRow& r : *best) out["top"].push_back(rowJson(r, own));
        if (p) {
            out["player"] = p->name;
            auto near = store::around(*db, board, p->id, o_.aroundRows, e);
            if (!near) return unavailable(res, e);
            for (const BoardRow& r : *near) {
                out["around"].push_back(rowJson(r, own));
                // The player's own place is picked out of the rows around it; "own" stays null if
                // none of them is the player's.
                if (r.player == own) out["own"] = rowJson(r, own);
            }
        }
        reply(res, 200, out);
    }

    void health(httplib::Response& res) {
        auto db = pool_.take();
        // A real query, so the answer also tells whether the database can be reached and which
        // migration it is at.
        pg::Result r = db->exec("SELECT max(version) FROM schema_migrations");
        if (!r.ok()) return unavailable(res, {r.error()});
        reply(res, 200, {{"ok", true}, {"schema", r.integer(0, 0)}});
    }

  private:
    ConnectionPool& pool_;
    ApiOptions o_;
};

}  // namespace

void addRoutes(httplib::Server& server, ConnectionPool& pool, const ApiOptions& options) {
    // The handlers share this object and keep it alive after the function returns. The options are
    // copied into it, but the pool is only referred to and must outlive the server's handling of
    // requests.
    auto api = std::make_shared<Api>(pool, options);
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    // The limit is counted before anything else is read of a request.
    server.set_pre_routing_handler([api](Req req, Res res) {
        // Health checks are not counted, so frequent polling by a monitor is never answered with
        // 429.
        if (req.path == "/v1/health") return httplib::Server::HandlerResponse::Unhandled;
        return api->allowed(req, res) ? httplib::Server::HandlerResponse::Unhandled
                                      : httplib::Server::HandlerResponse::Handled;
    });
    server.Get("/v1/health", [api](Req, Res res) { api->health(res); });
    server.Post("/v1/players", [api](Req req, Res res) { api->signUp(req, res); });
    server.Get("/v1/me", [api](Req req, Res res) { api->me(req, res); });
    server.Post(R"(/v1/leaderboards/([^/]+)/scores)",
                [api](Req req, Res res) { api->report(req, res); });
    server.Get(R"(/v1/leaderboards/([^/]+))", [api](Req req, Res res) { api->view(req, res); });
    server.Get(R"(/v1/submissions/([0-9]+))", [api](Req req, Res res) { api->status(req, res); });
    // httplib's own refusals (a body over the limit, no such route) in the API's words.
    server.set_error_handler([](Req, Res res) {
        // httplib also calls this for error statuses the handlers set; those already have their
        // body from fail and must keep it.
        if (!res.body.empty()) return;
        if (res.status == 413)
            fail(res, 413, "the request body is too large");
        else if (res.status == 404)
            fail(res, 404, "no such resource");
        else
            fail(res, res.status, "bad request");
    });
    // One line a request: never a token (it travels in a header, and headers are not logged).
    if (!options.quiet)
        server.set_logger([](Req req, const httplib::Response& res) {
            // This is the connection's address, so behind a proxy the log shows the proxy, even
            // where the limit counts the forwarded address.
            std::cerr << "upmerge-server: " << req.remote_addr << " " << req.method << " "
                      << req.path << " " << res.status << "\n";
        });
}

}  // namespace server
