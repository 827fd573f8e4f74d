/*
 * Shares a fixed set of database connections among threads, and holds the queries for players,
 * submissions, rankings and request counts. The pool hands out one connection at a time to a
 * caller; the store functions work on whichever they are given and keep nothing between calls.
 * Nearly all return no value only when the database fails, with the reason in `error`, and report
 * an ordinary miss in another way: an empty object, an empty list or a flag.
 */
#include "server/store.h"

namespace server {

// Nothing connects here: each connection opens at its first statement. `all_` owns them, `free_`
// only points to those not in use. The size must be at least 1, or take() would wait for ever.
ConnectionPool::ConnectionPool(std::string url, int size) {
    for (int i = 0; i < size; ++i) {
        all_.push_back(std::make_unique<pg::Connection>(url));
        free_.push_back(all_.back().get());
    }
}

ConnectionPool::Lease ConnectionPool::take() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return !free_.empty(); });
    // The one given back last goes out first, so under light load the same few connections are
    // reused and the others may never be opened.
    pg::Connection* c = free_.back();
    free_.pop_back();
    return Lease(*this, c);
}

void ConnectionPool::giveBack(pg::Connection* c) {
    {
        std::lock_guard lock(mutex_);
        free_.push_back(c);
    }
    // Notified after the lock is released, so the woken thread does not run straight into it.
    freed_.notify_one();
}

namespace store {

namespace {

bool failed(const pg::Result& r, StoreError& error) {
    if (r.ok()) return false;
    error.message = r.error();
    return true;
}

// PostgreSQL's hex form of bytea: "ab01" becomes "\xab01", two bytes. Without the prefix the
// digits would be stored as text characters.
std::string hexBytea(const std::string& hex) {
    return "\\x" + hex;
}

// The board's order: highest score first; of equal scores the earlier submission.
constexpr const char* kRowColumns =
    "b.player_id, p.name, b.score, to_char(b.achieved_at AT TIME ZONE 'UTC', "
    "'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')";

// Reads by position, so it must change together with kRowColumns: player, name, score, time.
BoardRow rowOf(const pg::Result& r, int i, long long rank) {
    return {rank, r.integer(i, 0), r.text(i, 1), r.integer(i, 2), r.text(i, 3)};
}

Submission submissionOf(const pg::Result& r, int i) {
    return {r.integer(i, 0),
            r.integer(i, 1),
            r.text(i, 2),
            r.text(i, 3),
            r.isNull(i, 4) ? "" : r.text(i, 4),
            r.integer(i, 5)};
}

// submissionOf reads these by position, so their order is fixed. `reason` is the one it tests for
// NULL, which it turns into an empty string.
constexpr const char* kSubmissionColumns = "id, player_id, leaderboard, state, reason, score";

}  // namespace

// Taken names are found by the insert itself, so of two players asking at once for look-alike
// names exactly one gets a row. Only a clash of name_key counts as taken; a token hash that
// already exists breaks the other unique constraint and comes back as an error.
std::optional<Player> createPlayer(pg::Connection& db, const std::string& tokenHash,
                                   const std::string& name, const std::string& nameKey, bool& taken,
                                   StoreError& error) {
    taken = false;
    pg::Result r = db.exec(
        "INSERT INTO players (token_hash, name, name_key) VALUES ($1, $2, $3) "
        "ON CONFLICT (name_key) DO NOTHING RETURNING id",
        {hexBytea(tokenHash), name, nameKey});
    if (failed(r, error)) return std::nullopt;
    if (r.rows() == 0) {
        taken = true;
        return std::nullopt;
    }
    return Player{r.integer(0, 0), name};
}

std::optional<Player> playerByToken(pg::Connection& db, const std::string& tokenHash,
                                    StoreError& error) {
    pg::Result r =
        db.exec("SELECT id, name FROM players WHERE token_hash = $1", {hexBytea(tokenHash)});
    if (failed(r, error)) return std::nullopt;
    // An unknown token is an answer, not a failure: the caller gets a default Player, and no value
    // is left to mean that the database failed.
    if (r.rows() == 0) return Player{};
    return Player{r.integer(0, 0), r.text(0, 1)};
}

// Stores a recording once a player. The insert and its notification are one statement: `notified`
// reads from `made`, so a duplicate wakes no verifier. The outer query has to use `notified`,
// since PostgreSQL does not run a SELECT in a WITH that nothing reads; its count is always one
// row, so the join returns just the row made.
std::optional<Submission> submit(pg::Connection& db, long long player,
                                 const std::string& leaderboard, long long score,
                                 const std::string& recording, bool& duplicate, StoreError& error) {
    duplicate = false;
    // The hash is taken by the database from the very bytes it stores.
    pg::Result r = db.exec(
        std::string("WITH made AS (INSERT INTO submissions (player_id, leaderboard, score, "
                    "recording, recording_hash) VALUES ($1, $2, $3, convert_to($4, 'UTF8'), "
                    "sha256(convert_to($4, 'UTF8'))) ON CONFLICT (player_id, recording_hash) DO "
                    "NOTHING RETURNING ") +
            kSubmissionColumns + "), notified AS (SELECT pg_notify('submissions', '') FROM made) " +
            "SELECT " + kSubmissionColumns + " FROM made, (SELECT count(*) FROM notified) n",
        {std::to_string(player), leaderboard, std::to_string(score), recording});
    if (failed(r, error)) return std::nullopt;
    if (r.rows() > 0) return submissionOf(r, 0);
    duplicate = true;
    // The insert returned no row because this player has sent the same recording before. The
    // earlier submission is looked up by the same hash expression, so a repeated request gets the
    // first one's id and state.
    pg::Result old = db.exec(std::string("SELECT ") + kSubmissionColumns +
                                 " FROM submissions WHERE player_id = $1 AND recording_hash = "
                                 "sha256(convert_to($2, 'UTF8'))",
                             {std::to_string(player), recording});
    if (failed(old, error)) return std::nullopt;
    if (old.rows() == 0) {
        error.message = "the submission vanished";
        return std::nullopt;
    }
    return submissionOf(old, 0);
}

std::optional<Submission> submission(pg::Connection& db, long long id, StoreError& error) {
    pg::Result r =
        db.exec(std::string("SELECT ") + kSubmissionColumns + " FROM submissions WHERE id = $1",
                {std::to_string(id)});
    if (failed(r, error)) return std::nullopt;
    if (r.rows() == 0) return Submission{};
    return submissionOf(r, 0);
}

// The condition on the state matches that of the partial index submissions_queued_player, so only
// the waiting rows need to be counted.
std::optional<long long> queuedOf(pg::Connection& db, long long player, StoreError& error) {
    pg::Result r =
        db.exec("SELECT count(*) FROM submissions WHERE state = 'queued' AND player_id = $1",
                {std::to_string(player)});
    if (failed(r, error)) return std::nullopt;
    return r.integer(0, 0);
}

std::optional<std::vector<BoardRow>> top(pg::Connection& db, const std::string& leaderboard,
                                         int count, StoreError& error) {
    pg::Result r = db.exec(std::string("SELECT ") + kRowColumns +
                               " FROM best_scores b JOIN players p ON p.id = b.player_id "
                               "WHERE b.leaderboard = $1 ORDER BY b.neg_score, b.submission_id "
                               "LIMIT $2",
                           {leaderboard, std::to_string(count)});
    if (failed(r, error)) return std::nullopt;
    std::vector<BoardRow> rows;
    // The query starts at the head of the board, so the position in the result gives the rank,
    // from 1.
    for (int i = 0; i < r.rows(); ++i) rows.push_back(rowOf(r, i, i + 1));
    return rows;
}

// Returns up to `span` rows on either side of the player, best first. For a score of 1000, in the
// bucket 1000 to 1001, the rank adds the counts of all higher buckets to the rows of its own that
// come first. With 40 and 3 of them, 43 are ahead and the rank is 44.
std::optional<std::vector<BoardRow>> around(pg::Connection& db, const std::string& leaderboard,
                                            long long player, int span, StoreError& error) {
    // The player's row, and its rank: one more than the rows ahead of it, which are those of the
    // buckets above (summed) and those ahead in its own bucket (counted in the index).
    pg::Result own = db.exec(
        "SELECT b.neg_score, b.submission_id, coalesce((SELECT sum(k.n) FROM score_buckets k "
        "WHERE k.leaderboard = b.leaderboard AND k.bucket > score_bucket(b.score)), 0) + "
        "(SELECT count(*) FROM best_scores a WHERE a.leaderboard = b.leaderboard AND "
        "a.neg_score >= -bucket_top(b.score) AND (a.neg_score, a.submission_id) < (b.neg_score, "
        "b.submission_id)) FROM best_scores b WHERE b.leaderboard = $1 AND b.player_id = $2",
        {leaderboard, std::to_string(player)});
    if (failed(own, error)) return std::nullopt;
    std::vector<BoardRow> rows;
    // No score on this board gives an empty list, which differs from the missing value of a
    // failure.
    if (own.rows() == 0) return rows;
    // Kept as text, since both go straight back to the database as parameters.
    const std::string neg = own.text(0, 0), sub = own.text(0, 1);
    const long long rank = own.integer(0, 2) + 1;
    const std::string cols = std::string("SELECT ") + kRowColumns +
                             " FROM best_scores b JOIN players p ON p.id = b.player_id "
                             "WHERE b.leaderboard = $1 AND ";
    // Sorted backwards so that LIMIT keeps the rows nearest to the player, not the top of the
    // board.
    pg::Result above = db.exec(cols +
                                   "(b.neg_score, b.submission_id) < ($2, $3) ORDER BY "
                                   "b.neg_score DESC, b.submission_id DESC LIMIT $4",
                               {leaderboard, neg, sub, std::to_string(span)});
    // Starts with the player's own row, hence `>=` and one row more than `span`.
    pg::Result from = db.exec(cols +
                                  "(b.neg_score, b.submission_id) >= ($2, $3) ORDER BY "
                                  "b.neg_score, b.submission_id LIMIT $4",
                              {leaderboard, neg, sub, std::to_string(span + 1)});
    if (failed(above, error) || failed(from, error)) return std::nullopt;
    // `above` has the nearest row first, so it is read from its end. With rank 44 and two rows, i
    // = 1 gives 42 and i = 0 gives 43; the next loop goes on with 44 for the player, then 45 and
    // 46.
    for (int i = above.rows() - 1; i >= 0; --i) rows.push_back(rowOf(above, i, rank - 1 - i));
    for (int i = 0; i < from.rows(); ++i) rows.push_back(rowOf(from, i, rank + i));
    return rows;
}

// Adds this request and returns the count with it included, so the first of a minute gives 1.
// Insert and increment are one statement, so requests arriving at once, even through different
// servers, each get a number of their own. A new minute is a new row, so nothing has to be reset.
std::optional<long long> countRequest(pg::Connection& db, const std::string& key, long long minute,
                                      StoreError& error) {
    pg::Result r = db.exec(
        "INSERT INTO rate_counts AS c (key, minute, n) VALUES ($1, $2, 1) ON CONFLICT (key, "
        "minute) DO UPDATE SET n = c.n + 1 RETURNING n",
        {key, std::to_string(minute)});
    if (failed(r, error)) return std::nullopt;
    return r.integer(0, 0);
}

}  // namespace store

}  // namespace server
