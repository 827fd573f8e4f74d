"""Every kind of forged recording is refused by the real server, with its reason; the real game
is accepted and enters the board, and the same report twice counts once."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from recordings import BOARD, forgeries  # noqa: E402

ARGS = None
MAX_FRAMES = 50000


class Forgeries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = harness.Cluster()
        cls.server = harness.Server(ARGS.server, cls.cluster.url, "--verifiers", "3",
                                    "--max-frames", str(MAX_FRAMES), "--max-queued", "50")
        cls.folder = tempfile.mkdtemp(prefix="upmerge-forge-")
        cls.text, cls.score = harness.recorded_game(ARGS.game, 11, cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.cluster.close()

    def sign_up(self, name):
        status, body = harness.call(self.server.url + "/v1/players", "POST", {"name": name})
        self.assertEqual(status, 201, body)
        return body["token"]

    def report(self, token, text, score):
        return harness.call(self.server.url + "/v1/leaderboards/%s/scores" % BOARD, "POST",
                            {"score": score, "recording": text}, token)

    def verdict(self, token, submission):
        status, body = harness.call(
            self.server.url + "/v1/submissions/%d?wait=30" % submission, token=token)
        self.assertEqual(status, 200, body)
        return body

    def view(self, token=None):
        status, body = harness.call(self.server.url + "/v1/leaderboards/" + BOARD, token=token)
        self.assertEqual(status, 200, body)
        return body

    def test_each_forgery_is_refused_with_its_reason(self):
        token = self.sign_up("Forger")
        table = forgeries(self.text, self.score, MAX_FRAMES)
        sent = []
        for name, text, score, _ in table:
            status, body = self.report(token, text, score)
            self.assertEqual(status, 202, (name, body))
            sent.append(body["submission"])
        for (name, _, _, reason), submission in zip(table, sent):
            with self.subTest(forgery=name):
                v = self.verdict(token, submission)
                print("forgery %-22s %s: %s" % (name, v["state"], v.get("reason", "")))
                self.assertEqual(v["state"], "refused", v)
                self.assertIn(reason, v["reason"])
        board = self.view(token)
        self.assertIsNone(board["own"])
        self.assertNotIn("Forger", [r["name"] for r in board["top"]])

    def test_the_real_game_enters_the_board_once(self):
        token = self.sign_up("Honest")
        status, first = self.report(token, self.text, self.score)
        self.assertEqual(status, 202, first)
        status, again = self.report(token, self.text, self.score)
        self.assertEqual(status, 200, again)
        self.assertTrue(again["duplicate"])
        self.assertEqual(again["submission"], first["submission"])
        v = self.verdict(token, first["submission"])
        self.assertEqual(v["state"], "accepted", v)
        board = self.view(token)
        self.assertEqual(board["own"]["score"], self.score)
        self.assertEqual([r["name"] for r in board["top"]].count("Honest"), 1)
        rows = self.cluster.sql(
            "SELECT count(*) FROM submissions s JOIN players p ON p.id = s.player_id "
            "WHERE p.name = 'Honest'")
        self.assertEqual(rows, [["1"]])

    def test_a_lower_score_keeps_the_best(self):
        token = self.sign_up("Steady")
        low_text, low = harness.recorded_game(ARGS.game, 12, self.folder, bot="random")
        for text, score in sorted([(self.text, self.score), (low_text, low)],
                                  key=lambda t: -t[1]):
            status, body = self.report(token, text, score)
            self.assertEqual(status, 202, body)
            self.assertEqual(self.verdict(token, body["submission"])["state"], "accepted")
        self.assertEqual(self.view(token)["own"]["score"], max(self.score, low))


if __name__ == "__main__":
    ARGS = harness.options(sys.argv[1:])
    harness.need_postgres()
    unittest.main(argv=[sys.argv[0], "-v"] + ARGS.rest)
