"""The API against the real server and a PostgreSQL of its own: sign-in and names, the view's
top ten with the player's rank and neighbours, and bad requests, each answered with a clear 4xx
that changes nothing."""
import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from recordings import BOARD  # noqa: E402

ARGS = None
MAX_BYTES = 200000


class Api(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = harness.Cluster()
        cls.server = harness.Server(ARGS.server, cls.cluster.url, "--max-bytes", str(MAX_BYTES))
        cls.url = cls.server.url
        cls.folder = tempfile.mkdtemp(prefix="upmerge-api-")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.cluster.close()

    def sign_up(self, name):
        return harness.call(self.url + "/v1/players", "POST", {"name": name})

    def counts(self):
        return self.cluster.sql("SELECT (SELECT count(*) FROM players), "
                                "(SELECT count(*) FROM submissions), "
                                "(SELECT count(*) FROM best_scores)")

    def test_sign_in_shows_the_token_once_and_keeps_only_its_hash(self):
        status, body = self.sign_up("Keeper")
        self.assertEqual(status, 201, body)
        token = body["token"]
        self.assertRegex(token, "^[0-9a-f]{64}$")
        self.assertEqual(harness.call(self.url + "/v1/me", token=token),
                         (200, {"player": body["player"], "name": "Keeper"}))
        stored = self.cluster.sql("SELECT encode(token_hash, 'hex') FROM players WHERE id = %d"
                                  % body["player"])
        self.assertEqual(len(stored[0][0]), 64)
        self.assertNotEqual(stored[0][0], token)
        self.assertNotIn(token, self.server.log())

    def test_names(self):
        status, _ = self.sign_up("  Zoë   Quill ")
        self.assertEqual(status, 201)
        cases = [
            ("look_alike_cyrillic", "Zоë Quill", 409, "taken"),
            ("look_alike_case", "ZOË QUILL", 409, "taken"),
            ("look_alike_fullwidth", "Ｚｏë Ｑｕｉｌｌ", 409, "taken"),
            ("look_alike_decomposed", "Zoe\u0308 Quill", 409, "taken"),
            ("control_character", "Bad\u0007Bell", 422, "control"),
            ("bidi_override", "abc\u202edef", 422, "control"),
            ("zero_width", "Zo\u200bë Quill", 422, "control"),
            ("too_long", "x" * 21, 422, "longer than 20"),
            ("empty", "   ", 422, "empty"),
        ]
        for name, text, status, words in cases:
            with self.subTest(case=name):
                got, body = self.sign_up(text)
                self.assertEqual(got, status, body)
                self.assertIn(words, body["error"])
        raw = b'{"name": "bad \xff\xfe utf8"}'
        got, body = harness.call(self.url + "/v1/players", "POST", raw=raw)
        self.assertEqual(got, 400, body)
        self.assertEqual(self.cluster.sql("SELECT name FROM players WHERE name LIKE 'Z%'"),
                         [["Zoë Quill"]])

    def test_view_ranks_and_neighbours(self):
        # Scores straight into the table: the view's reading is what is tested here. Pairs of
        # equal scores (the earlier submission ahead), some in one bucket of the rank count.
        scores = [5000 - (i // 2) * 3 for i in range(14)]
        names = ["Rank%02d" % i for i in range(14)]
        ids = []
        for n in names:
            status, body = self.sign_up(n)
            self.assertEqual(status, 201, body)
            ids.append((body["player"], body["token"]))
        for i, (pid, _) in enumerate(ids):
            self.cluster.sql(
                "INSERT INTO best_scores (leaderboard, player_id, score, submission_id, "
                "achieved_at) VALUES ('%s', %d, %d, %d, now())" % (BOARD, pid, scores[i], pid))
        status, view = harness.call(self.url + "/v1/leaderboards/" + BOARD, token=ids[11][1])
        self.assertEqual(status, 200, view)
        self.assertEqual([r["name"] for r in view["top"]], names[:10])
        self.assertEqual([r["rank"] for r in view["top"]], list(range(1, 11)))
        self.assertEqual(view["own"]["rank"], 12)
        self.assertEqual([(r["rank"], r["name"]) for r in view["around"]],
                         [(10, "Rank09"), (11, "Rank10"), (12, "Rank11"), (13, "Rank12"),
                          (14, "Rank13")])
        status, anonymous = harness.call(self.url + "/v1/leaderboards/" + BOARD)
        self.assertEqual((status, anonymous["own"]), (200, None))

    def test_bad_requests_get_a_clear_4xx_and_change_nothing(self):
        status, body = self.sign_up("Poster")
        token = body["token"]
        text, score = harness.recorded_game(ARGS.game, 3, self.folder)
        scores = self.url + "/v1/leaderboards/%s/scores" % BOARD
        before = self.counts()
        cases = [
            ("huge_body", dict(url=scores, method="POST", token=token,
                               raw=b'{"score": 1, "recording": "' + b"x" * (3 * MAX_BYTES) +
                               b'"}'), 413, "too large"),
            ("recording_over_the_cap", dict(url=scores, method="POST", token=token, body={
                "score": 1, "recording": "x" * (MAX_BYTES + 1)}), 413, "bytes"),
            ("bad_json", dict(url=scores, method="POST", token=token, raw=b"{score: 1"), 400,
             "JSON"),
            ("no_recording", dict(url=scores, method="POST", token=token, body={"score": 5}),
             400, "recording"),
            ("score_not_a_number", dict(url=scores, method="POST", token=token, body={
                "score": "many", "recording": text}), 400, "score"),
            ("negative_score", dict(url=scores, method="POST", token=token, body={
                "score": -4, "recording": text}), 422, "score"),
            ("no_token", dict(url=scores, method="POST", body={"score": score,
                                                              "recording": text}), 401, "token"),
            ("bad_token", dict(url=scores, method="POST", token="f" * 64, body={
                "score": score, "recording": text}), 401, "no player"),
            ("malformed_token", dict(url=scores, method="POST", token="abc", body={
                "score": score, "recording": text}), 401, "token"),
            ("unknown_leaderboard", dict(url=self.url + "/v1/leaderboards/other/scores",
                                         method="POST", token=token, body={
                                             "score": score, "recording": text}), 404,
             "leaderboard"),
            ("sign_in_bad_json", dict(url=self.url + "/v1/players", method="POST",
                                      raw=b"[1, 2"), 400, "JSON"),
            ("sign_in_no_name", dict(url=self.url + "/v1/players", method="POST",
                                     body={"nom": "x"}), 400, "name"),
            ("someone_elses_submission", dict(url=self.url + "/v1/submissions/1",
                                              token=token), 404, "submission"),
            ("no_such_route", dict(url=self.url + "/v2/anything"), 404, "no such"),
        ]
        for name, request, status, words in cases:
            with self.subTest(case=name):
                url = request.pop("url")
                got, body = harness.call(url, **request)
                self.assertEqual(got, status, body)
                self.assertIn(words, body["error"])
        self.assertEqual(self.counts(), before)


class RateLimits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = harness.Cluster()
        cls.server = harness.Server(ARGS.server, cls.cluster.url, "--rate-token", "5",
                                    "--rate-address", "12", "--verifiers", "0")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.cluster.close()

    def test_per_token_then_per_address(self):
        # The counts are a minute's: a run that crosses into the next minute is run again.
        for name in ("Busy", "Busier"):
            minute = time.time() // 60
            status, body = harness.call(self.server.url + "/v1/players", "POST", {"name": name})
            if status == 429:
                continue
            token = body["token"]
            by_token = [harness.call(self.server.url + "/v1/me", token=token)[0]
                        for _ in range(6)]
            # 7 requests from this address so far, 12 allowed a minute.
            by_address = [harness.call(self.server.url + "/v1/leaderboards/" + BOARD)[0]
                          for _ in range(6)]
            if time.time() // 60 == minute:
                break
        self.assertEqual(by_token, [200] * 5 + [429])
        self.assertEqual(by_address, [200] * 5 + [429])

    def test_waiting_reports_of_a_player_are_few(self):
        # No verifier runs here: what is reported stays queued.
        server = harness.Server(ARGS.server, self.cluster.url, "--verifiers", "0",
                                "--max-queued", "2")
        try:
            status, body = harness.call(server.url + "/v1/players", "POST", {"name": "Eager"})
            got = [harness.call(server.url + "/v1/leaderboards/%s/scores" % BOARD, "POST",
                                {"score": 10, "recording": "game %d" % i}, body["token"])
                   for i in range(3)]
        finally:
            server.stop()
        self.assertEqual([g[0] for g in got], [202, 202, 429])
        self.assertIn("wait for verification", got[2][1]["error"])


if __name__ == "__main__":
    ARGS = harness.options(sys.argv[1:])
    harness.need_postgres()
    unittest.main(argv=[sys.argv[0], "-v"] + ARGS.rest)
