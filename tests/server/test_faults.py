"""The server under faults: killed in the middle of verifying, it loses no accepted score and
verifies what was queued once started again; the database restarted under it, it answers 503
while the database is gone and serves and verifies again once it is back."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from recordings import BOARD  # noqa: E402

ARGS = None


class Faults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = harness.Cluster()
        cls.folder = tempfile.mkdtemp(prefix="upmerge-faults-")
        cls.games = [harness.recorded_game(ARGS.game, seed, cls.folder) for seed in range(20, 28)]

    @classmethod
    def tearDownClass(cls):
        cls.cluster.close()

    def sign_up(self, url, name):
        status, body = harness.call(url + "/v1/players", "POST", {"name": name})
        self.assertEqual(status, 201, body)
        return body["token"]

    def report(self, url, token, game):
        text, score = game
        status, body = harness.call(url + "/v1/leaderboards/%s/scores" % BOARD, "POST",
                                    {"score": score, "recording": text}, token)
        self.assertIn(status, (200, 202), body)
        return body["submission"]

    def verdict(self, url, token, submission):
        status, body = harness.call(url + "/v1/submissions/%d?wait=30" % submission, token=token)
        self.assertEqual(status, 200, body)
        return body

    def test_killed_mid_verification(self):
        server = harness.Server(ARGS.server, self.cluster.url, "--verifiers", "2")
        try:
            first = self.sign_up(server.url, "Early")
            kept = self.report(server.url, first, self.games[0])
            self.assertEqual(self.verdict(server.url, first, kept)["state"], "accepted")
            tokens = [self.sign_up(server.url, "Queued%d" % i) for i in range(1, 8)]
            sent = [self.report(server.url, t, g) for t, g in zip(tokens, self.games[1:])]
            # Killed with its verifiers while they replay: the queue is not empty yet.
            server.kill()
            left = self.cluster.sql("SELECT count(*) FROM submissions WHERE state = 'queued'")
            self.assertGreater(int(left[0][0]), 0)
            server.start()
            for token, submission in zip(tokens, sent):
                self.assertEqual(self.verdict(server.url, token, submission)["state"],
                                 "accepted")
            status, view = harness.call(server.url + "/v1/leaderboards/" + BOARD, token=first)
            self.assertEqual(view["own"]["score"], self.games[0][1])
            self.assertEqual(self.cluster.sql(
                "SELECT count(*) FROM best_scores b JOIN players p ON p.id = b.player_id "
                "WHERE p.name = 'Early' OR p.name LIKE 'Queued%'"), [["8"]])
        finally:
            server.stop()

    def test_database_restarted_under_the_server(self):
        server = harness.Server(ARGS.server, self.cluster.url, "--verifiers", "1")
        try:
            token = self.sign_up(server.url, "Survivor")
            self.cluster.stop()
            status, body = harness.call(server.url + "/v1/me", token=token)
            self.assertEqual(status, 503, body)
            self.assertIn("unavailable", body["error"])
            self.cluster.start()
            # Every pooled connection broke with the restart: each is opened again on first use.
            for _ in range(40):
                self.assertEqual(harness.call(server.url + "/v1/me", token=token)[0], 200)
            submission = self.report(server.url, token, self.games[0])
            self.assertEqual(self.verdict(server.url, token, submission)["state"], "accepted")
        finally:
            server.stop()


if __name__ == "__main__":
    ARGS = harness.options(sys.argv[1:])
    harness.need_postgres()
    unittest.main(argv=[sys.argv[0], "-v"] + ARGS.rest)
