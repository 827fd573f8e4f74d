/*
 * Holds the database schema as a list of numbered SQL steps and applies those a database lacks.
 * migrate() takes a session lock, reads the highest version recorded in schema_migrations, then
 * runs each later step together with the row that records it. The lock comes before the read, so a
 * server that had to wait sees what the one before it applied and does not repeat it. The last
 * entry of the list counts as the newest version, so the order of the entries matters.
 */
#include "server/migrations.h"

#include "server/pg.h"

namespace server {

namespace {

// Any number a server of ours alone takes; it only orders the migrating servers.
constexpr const char* kLockKey = "4242020601";

}  // namespace

// Step 2 rests on buckets that keep the order of the scores. A score of 1000 is halved once to
// 500, so its bucket is 256 * 1 + 500 = 756 and bucket_top gives (501 << 1) - 1 = 1001: scores
// 1000 and 1001 share it. Below 512 nothing is halved; 511 is bucket 511 and 512 is bucket 256 +
// 256 = 512, so no bucket overlaps the next. The trigger keeps the counts in step with
// best_scores, and the last INSERT counts the rows that were there before it.
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> all = {
        {1, "players, submissions, verification queue, best scores", R"sql(
CREATE TABLE players (
    id bigserial PRIMARY KEY,
    token_hash bytea NOT NULL UNIQUE,          -- SHA-256 of the token; the token is never stored
    name text NOT NULL,                        -- as shown
    name_key text NOT NULL UNIQUE,             -- the look-alike skeleton: one player a skeleton
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE submissions (
    id bigserial PRIMARY KEY,
    player_id bigint NOT NULL REFERENCES players (id),
    leaderboard text NOT NULL,
    score bigint NOT NULL,
    recording bytea NOT NULL,
    recording_hash bytea NOT NULL,
    state text NOT NULL DEFAULT 'queued' CHECK (state IN ('queued', 'accepted', 'refused')),
    reason text,
    received_at timestamptz NOT NULL DEFAULT now(),
    verified_at timestamptz,
    UNIQUE (player_id, recording_hash)
);
-- The queue: what waits, oldest first.
CREATE INDEX submissions_queued ON submissions (id) WHERE state = 'queued';
-- Every time a verifier took a submission; a submission taken too often is refused.
CREATE TABLE verification_attempts (
    submission_id bigint NOT NULL,
    started_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX verification_attempts_submission ON verification_attempts (submission_id);
-- One best a player and leaderboard. Ranked by score, highest first; of equal scores the one
-- submitted first holds the higher place.
CREATE TABLE best_scores (
    leaderboard text NOT NULL,
    player_id bigint NOT NULL REFERENCES players (id),
    score bigint NOT NULL,
    neg_score bigint GENERATED ALWAYS AS (-score) STORED,
    submission_id bigint NOT NULL,
    achieved_at timestamptz NOT NULL,
    PRIMARY KEY (leaderboard, player_id)
);
CREATE INDEX best_scores_rank ON best_scores (leaderboard, neg_score, submission_id)
    INCLUDE (player_id, score);
-- Requests a key (an address, a token's hash) made in one minute; lost with a crash, as it may be.
CREATE UNLOGGED TABLE rate_counts (
    key text NOT NULL,
    minute bigint NOT NULL,
    n integer NOT NULL,
    PRIMARY KEY (key, minute)
);
)sql"},
        {2, "score buckets: a player's rank without counting every row ahead", R"sql(
-- Scores fall into buckets of their top nine bits (below 512 a bucket a score): a few thousand
-- buckets in all, in the order of the scores. A rank is the rows of the buckets above, summed
-- from this table, plus the rows ahead in its own bucket, counted in the index.
CREATE FUNCTION score_bucket(s bigint) RETURNS integer LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    m bigint := greatest(s, 0);
    shift integer := 0;
BEGIN
    WHILE m >= 512 LOOP
        m := m >> 1;
        shift := shift + 1;
    END LOOP;
    RETURN 256 * shift + m;
END $$;
-- The highest score of the bucket `s` falls in.
CREATE FUNCTION bucket_top(s bigint) RETURNS bigint LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    m bigint := greatest(s, 0);
    shift integer := 0;
BEGIN
    WHILE m >= 512 LOOP
        m := m >> 1;
        shift := shift + 1;
    END LOOP;
    RETURN ((m + 1) << shift) - 1;
END $$;
CREATE TABLE score_buckets (
    leaderboard text NOT NULL,
    bucket integer NOT NULL,
    n bigint NOT NULL,
    PRIMARY KEY (leaderboard, bucket)
);
CREATE FUNCTION count_score_buckets() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        UPDATE score_buckets SET n = n - 1
            WHERE leaderboard = OLD.leaderboard AND bucket = score_bucket(OLD.score);
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        INSERT INTO score_buckets AS k (leaderboard, bucket, n)
            VALUES (NEW.leaderboard, score_bucket(NEW.score), 1)
            ON CONFLICT (leaderboard, bucket) DO UPDATE SET n = k.n + 1;
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER best_scores_buckets AFTER INSERT OR DELETE OR UPDATE OF score, leaderboard
    ON best_scores FOR EACH ROW EXECUTE FUNCTION count_score_buckets();
INSERT INTO score_buckets (leaderboard, bucket, n)
    SELECT leaderboard, score_bucket(score), count(*) FROM best_scores
    GROUP BY leaderboard, score_bucket(score);
)sql"},
        {3, "a player's waiting reports, counted at each report", R"sql(
CREATE INDEX submissions_queued_player ON submissions (player_id) WHERE state = 'queued';
)sql"},
    };
    return all;
}

// Stops at the first failure and keeps the steps already committed. From version 1, step 2 may
// succeed and step 3 fail: the database then stays at 2, `applied` holds 1, and the next start
// resumes at step 3.
bool migrate(pg::Connection& db, std::string& error, int* applied) {
    if (applied) *applied = 0;
    if (!db.open()) {
        error = "cannot connect to the database: " + db.error();
        return false;
    }
    // Held for the session: released when this function's connection says so, or closes.
    if (pg::Result r = db.exec(std::string("SELECT pg_advisory_lock(") + kLockKey + ")"); !r.ok()) {
        error = "cannot lock the schema: " + r.error();
        return false;
    }
    // Made only once the lock is held, so every return from here on releases it. The transactions
    // in the loop below are in an inner scope, so a failed step is rolled back before another
    // server gets the lock.
    struct Unlock {
        pg::Connection& db;
        ~Unlock() { db.exec(std::string("SELECT pg_advisory_unlock(") + kLockKey + ")"); }
    } unlock{db};
    // Runs outside the steps' transactions, since the version must be readable before the first of
    // them. On a database that has the table it changes nothing.
    pg::Result made = db.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version integer PRIMARY KEY, name text NOT "
        "NULL, applied_at timestamptz NOT NULL DEFAULT now())");
    if (!made.ok()) {
        error = "cannot make schema_migrations: " + made.error();
        return false;
    }
    // max() over an empty table is NULL; coalesce makes it 0, below the first version, so a new
    // database gets every step.
    pg::Result have = db.exec("SELECT coalesce(max(version), 0) FROM schema_migrations");
    if (!have.ok()) {
        error = "cannot read schema_migrations: " + have.error();
        return false;
    }
    const long long current = have.integer(0, 0);
    const int newest = migrations().back().version;
    // A newer server has changed the schema in ways this one does not know, so it gives up before
    // touching anything.
    if (current > newest) {
        error = "the database is at schema version " + std::to_string(current) +
                ", newer than this server's " + std::to_string(newest);
        return false;
    }
    for (const Migration& m : migrations()) {
        if (m.version <= current) continue;
        pg::Transaction t(db);
        // Sent without parameters on purpose: only then does Connection::exec use the simple
        // protocol, which accepts the several statements of a step in one text.
        pg::Result step = t.exec(m.sql);
        if (!step.ok()) {
            error = "schema version " + std::to_string(m.version) + ": " + step.error();
            return false;
        }
        // In the same transaction as the step, so the schema and its recorded version change
        // together or not at all. Otherwise a crash between the two would make the next start run
        // the CREATE statements again and fail.
        pg::Result row = t.exec("INSERT INTO schema_migrations (version, name) VALUES ($1, $2)",
                                {std::to_string(m.version), std::string(m.name)});
        if (!row.ok() || !t.commit()) {
            error = "schema version " + std::to_string(m.version) + ": " + row.error();
            return false;
        }
        // Counted after the commit, so a step that was rolled back is not included.
        if (applied) ++*applied;
    }
    return true;
}

}  // namespace server
