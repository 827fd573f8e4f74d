#!/usr/bin/env python3
"""The online leaderboard measured on loopback, bounded in count and time: a durable PostgreSQL
cluster of its own and the release upmerge-server on 127.0.0.1.

1. A million best scores (and players) put straight into the tables; the top ten and a player's
   rank with neighbours timed, in the database (EXPLAIN ANALYZE) and through the API.
2. Verification throughput: distinct bot games recorded from a fresh start, reported at once,
   timed until every verdict is in: verified games a second a verifier (each verifier is one
   single-threaded process: a core).
3. A load run with wrk: --clients connections for --seconds, reading the view (90 %) and
   reporting (10 %, each client its own token; recordings from a small set, so that repeats are
   the duplicate path) at once; requests a second, p50/p99 latency, errors.

Prints the figures as a table at the end. Usage (after `cmake --build --preset release`):
    python3 bench/server/load.py [--clients 200] [--seconds 120] [--scores 1000000]
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "server"))
import harness  # noqa: E402

BOARD = "upmerge.best_score"


def timed(f):
    start = time.perf_counter()
    out = f()
    return out, time.perf_counter() - start


def execution_ms(cluster, query):
    """The database's own time for a statement, from EXPLAIN ANALYZE; and its plan's first node."""
    rows = cluster.sql("EXPLAIN (ANALYZE, BUFFERS) " + query)
    text = "\n".join(r[0] for r in rows)
    ms = float(re.search(r"Execution Time: ([0-9.]+) ms", text).group(1))
    return ms, text


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def seed_scores(cluster, n):
    cluster.sql(
        "INSERT INTO players (token_hash, name, name_key) SELECT sha256(int8send(g)), "
        "'Seed ' || g, 'seed ' || g FROM generate_series(1, %d) g" % n)
    # In bulk, and the buckets counted once after, as the migration that made them does.
    cluster.sql("ALTER TABLE best_scores DISABLE TRIGGER best_scores_buckets")
    cluster.sql(
        "INSERT INTO best_scores (leaderboard, player_id, score, submission_id, achieved_at) "
        "SELECT '%s', id, (random() * 5000000)::bigint, id, now() FROM players" % BOARD)
    cluster.sql("ALTER TABLE best_scores ENABLE TRIGGER best_scores_buckets")
    cluster.sql("INSERT INTO score_buckets (leaderboard, bucket, n) SELECT leaderboard, "
                "score_bucket(score), count(*) FROM best_scores GROUP BY 1, 2")
    cluster.sql("VACUUM ANALYZE players")
    cluster.sql("VACUUM ANALYZE best_scores")


def query_figures(cluster, server, n):
    """The view's queries with n scores: in the database and through the API."""
    status, body = harness.call(server.url + "/v1/players", "POST", {"name": "Middle"})
    token, pid = body["token"], body["player"]
    # In the middle of the board: the rank query counts the half ahead of it.
    median = cluster.sql("SELECT percentile_disc(0.5) WITHIN GROUP (ORDER BY score) FROM "
                         "best_scores")[0][0]
    cluster.sql("INSERT INTO best_scores (leaderboard, player_id, score, submission_id, "
                "achieved_at) VALUES ('%s', %d, %s, %d, now())" % (BOARD, pid, median, n + 1))
    cluster.sql("VACUUM ANALYZE best_scores")
    top_sql = ("SELECT b.player_id, p.name, b.score FROM best_scores b JOIN players p ON "
               "p.id = b.player_id WHERE b.leaderboard = '%s' ORDER BY b.neg_score, "
               "b.submission_id LIMIT 10" % BOARD)
    rank_sql = ("SELECT coalesce((SELECT sum(k.n) FROM score_buckets k WHERE k.leaderboard = "
                "b.leaderboard AND k.bucket > score_bucket(b.score)), 0) + (SELECT count(*) FROM "
                "best_scores a WHERE a.leaderboard = b.leaderboard AND a.neg_score >= "
                "-bucket_top(b.score) AND (a.neg_score, a.submission_id) < (b.neg_score, "
                "b.submission_id)) FROM best_scores b WHERE b.leaderboard = '%s' AND "
                "b.player_id = %d" % (BOARD, pid))
    count_sql = ("SELECT count(*) FROM best_scores a, best_scores b WHERE b.player_id = %d AND "
                 "a.leaderboard = b.leaderboard AND (a.neg_score, a.submission_id) < "
                 "(b.neg_score, b.submission_id)" % pid)
    db = {}
    checks = (("top ten", top_sql), ("own rank (middle of %d), buckets" % n, rank_sql),
              ("own rank (middle of %d), counting every row ahead" % n, count_sql))
    # The buckets and the plain count agree.
    assert cluster.sql(rank_sql) == cluster.sql(count_sql), (cluster.sql(rank_sql),
                                                             cluster.sql(count_sql))
    for name, sql in checks:
        runs = [execution_ms(cluster, sql) for _ in range(20)]
        db[name] = (statistics.median(r[0] for r in runs), runs[-1][1])
    api = []
    for _ in range(200):
        (status, view), seconds = timed(
            lambda: harness.call(server.url + "/v1/leaderboards/" + BOARD, token=token))
        assert status == 200 and view["own"], view
        api.append(seconds * 1000)
    return db, api, view["own"]["rank"]


def verification_figures(cluster, server, game, folder, count, verifiers):
    games = [harness.recorded_game(game, 1000 + i, folder) for i in range(count)]
    frames = 0
    for text, _ in games:
        for line in text.splitlines():
            if '"frames"' in line:
                frames += json.loads(line)["frames"]
    status, body = harness.call(server.url + "/v1/players", "POST", {"name": "Verifier load"})
    token = body["token"]
    start = time.perf_counter()
    for text, score in games:
        status, _ = harness.call(server.url + "/v1/leaderboards/%s/scores" % BOARD, "POST",
                                 {"score": score, "recording": text}, token)
        assert status == 202
    deadline = time.time() + 600
    while time.time() < deadline:
        left = int(cluster.sql("SELECT count(*) FROM submissions WHERE state = 'queued'")[0][0])
        if left == 0:
            break
        time.sleep(0.05)
    seconds = time.perf_counter() - start
    verdicts = cluster.sql("SELECT state, count(*) FROM submissions GROUP BY state")
    return {"games": count, "frames": frames, "seconds": seconds, "verifiers": verifiers,
            "verdicts": dict((r[0], int(r[1])) for r in verdicts)}, games


def wrk_script(path, url, tokens, games, every):
    bodies = [json.dumps({"score": score, "recording": text}) for text, score in games]
    with open(path, "w") as f:
        f.write("local tokens = %s\n" % lua_list(tokens))
        f.write("local bodies = %s\n" % lua_list(bodies))
        f.write("""
local counter = 0
local next_id = 0
function setup(thread)
  thread:set("id", next_id)
  next_id = next_id + 1
end
function init(args)
  counter = id * 7919
end
function request()
  counter = counter + 1
  local token = tokens[(counter % #tokens) + 1]
  local headers = { ["Authorization"] = "Bearer " .. token,
                    ["Content-Type"] = "application/json" }
  if EVERY > 0 and counter % EVERY == 0 then
    local body = bodies[(math.floor(counter / EVERY) % #bodies) + 1]
    return wrk.format("POST", "/v1/leaderboards/BOARD/scores", headers, body)
  end
  return wrk.format("GET", "/v1/leaderboards/BOARD", headers)
end
""".replace("BOARD", BOARD).replace("EVERY", str(every)))


def lua_list(items):
    return "{" + ",".join(lua_string(s) for s in items) + "}"


def lua_string(s):
    return "[==[" + s + "]==]"


def load_figures(server, tokens, games, clients, seconds, folder, every):
    script = os.path.join(folder, "load.lua")
    wrk_script(script, server.url, tokens, games, every)
    out = subprocess.run(["wrk", "-t", "8", "-c", str(clients), "-d", "%ds" % seconds,
                          "--timeout", "10s", "--latency", "-s", script, server.url],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                         timeout=seconds + 120)
    text = out.stdout

    def grab(pattern, default="0"):
        m = re.search(pattern, text)
        return m.group(1) if m else default

    return {
        "requests_per_second": float(grab(r"Requests/sec:\s+([0-9.]+)")),
        "p50": grab(r"50%\s+(\S+)"),
        "p99": grab(r"99%\s+(\S+)"),
        "requests": int(grab(r"(\d+) requests in")),
        "non_2xx": int(grab(r"Non-2xx or 3xx responses: (\d+)")),
        "socket_errors": grab(r"Socket errors: (.*)", "none"),
        "raw": text,
    }


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--server", default=os.path.join(ROOT, "build/release/upmerge-server"))
    p.add_argument("--game", default=os.path.join(ROOT, "build/release/upmerge"))
    p.add_argument("--clients", type=int, default=200)
    p.add_argument("--seconds", type=int, default=120)
    p.add_argument("--scores", type=int, default=1000000)
    p.add_argument("--games", type=int, default=120, help="distinct games verified")
    p.add_argument("--verifiers", type=int, default=4)
    p.add_argument("--report-every", type=int, default=10,
                   help="one request in this many is a report (0: views only)")
    a = p.parse_args()
    if not shutil.which("wrk"):
        sys.exit("load: wrk is not installed (scripts/setup installs it)")
    folder = tempfile.mkdtemp(prefix="upmerge-load-")
    cluster = harness.Cluster(durable=True)
    server = None
    try:
        server = harness.Server(a.server, cluster.url, "--quiet", "--verifiers",
                                str(a.verifiers), "--threads", str(a.clients + 56),
                                "--db-connections", "64", "--rate-address", "0",
                                "--rate-token", "1000000", "--max-queued", "100000",
                                log_dir=folder)
        _, seeding = timed(lambda: seed_scores(cluster, a.scores))
        db, api, rank = query_figures(cluster, server, a.scores)
        verify, games = verification_figures(cluster, server, a.game, folder, a.games,
                                             a.verifiers)
        tokens = []
        for i in range(a.clients):
            status, body = harness.call(server.url + "/v1/players", "POST",
                                        {"name": "Load %d" % i})
            tokens.append(body["token"])
        load = load_figures(server, tokens, games[:20], a.clients, a.seconds, folder,
                            a.report_every)
        queued = cluster.sql("SELECT state, count(*) FROM submissions GROUP BY state")
    finally:
        if server:
            server.stop()
        cluster.close()
    print(load["raw"])
    print("| figure | value |")
    print("|---|---|")
    print("| scores on the board | %d (seeded in %.1f s) |" % (a.scores, seeding))
    for name, (ms, plan) in db.items():
        print("| %s, in the database (median of 20) | %.3f ms |" % (name, ms))
    print("| the whole view through the API (top ten + rank %d + neighbours), p50 / p99 of 200 "
          "| %.2f ms / %.2f ms |" % (rank, percentile(api, 50), percentile(api, 99)))
    print("| verified games | %d games (%d frames) in %.2f s on %d verifiers: %.1f games/s, "
          "%.1f games/s a verifier (core); verdicts %s |"
          % (verify["games"], verify["frames"], verify["seconds"], verify["verifiers"],
             verify["games"] / verify["seconds"],
             verify["games"] / verify["seconds"] / verify["verifiers"], verify["verdicts"]))
    print("| load: %d clients for %d s, one report in %d requests, the rest views | %.0f "
          "requests/s, p50 %s, p99 %s, %d requests, non-2xx %d, socket errors %s |"
          % (a.clients, a.seconds, a.report_every, load["requests_per_second"], load["p50"],
             load["p99"],
             load["requests"], load["non_2xx"], load["socket_errors"]))
    print("| submissions after the load | %s |" % dict((r[0], int(r[1])) for r in queued))
    for name, (ms, plan) in db.items():
        print("\n%s plan:\n%s" % (name, plan))


if __name__ == "__main__":
    main()
