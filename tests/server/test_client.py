"""The game's online games service against the real server: the first sign-in makes the account,
a new best goes with its recording and is verified into the board, the view shows the online top
ten with the player's own row, and through an outage the report is kept, the view falls back to
this machine's scores with a line that says so, and the report is sent once the server is back."""
import glob
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from game_client import Game  # noqa: E402

ARGS = None


def shown(score):
    """A score as the view writes it: "." between groups of three digits."""
    return "{:,}".format(score).replace(",", ".")


class Client(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = harness.Cluster()

    @classmethod
    def tearDownClass(cls):
        cls.cluster.close()

    def setUp(self):
        self.server = harness.Server(ARGS.server, self.cluster.url, port=harness.free_port())
        self.folder = tempfile.mkdtemp(prefix="upmerge-client-")
        self.game = None

    def tearDown(self):
        if self.game:
            self.game.close()
        self.server.stop()

    def start_game(self, player, seed=7):
        self.game = Game(ARGS.game, self.folder, "--seed", str(seed), "--scene", "Oyun_Ekrani",
                         "--games-server", self.server.url, "--games-player", player)
        self.assertIsNotNone(self.game.until(lambda g: g.signed_in(), 600), "never signed in")
        with open(os.path.join(self.folder, "online.json")) as f:
            return json.load(f)["token"]

    def waiting(self):
        return len(glob.glob(os.path.join(self.folder, "online-outbox", "*.json")))

    def verdict_of(self, token, name):
        # The report goes out on the transport's thread; its answer empties the outbox.
        self.assertIsNotNone(self.game.until(lambda g: self.waiting() == 0, 400, step=5),
                             "the report was never sent")
        rows = self.cluster.sql("SELECT s.id FROM submissions s JOIN players p ON "
                                "p.id = s.player_id WHERE p.name = '%s'" % name)
        self.assertEqual(len(rows), 1, rows)
        status, body = harness.call(self.server.url + "/v1/submissions/%s?wait=30" % rows[0][0],
                                    token=token)
        self.assertEqual(status, 200, body)
        return body

    def proofs(self, name):
        """The recordings a player sent, their lines joined by "|"."""
        rows = self.cluster.sql(
            "SELECT replace(convert_from(recording, 'UTF8'), E'\\n', '|') FROM submissions s "
            "JOIN players p ON p.id = s.player_id WHERE p.name = '%s'" % name)
        return [r[0] for r in rows]

    def open_view(self):
        """The main screen's leaderboard view, once its answer came."""
        g = self.game
        g.cmd(cmd="load", scene="Ana_Ekran")
        g.frames(2)
        g.cmd(cmd="tap", object="leaderboardB")
        shown = g.until(lambda g: g.state("games")["games"]["view"]["shown"], 600)
        self.assertIsNotNone(shown, "the view never opened")
        return g.state("games")["games"]["view"]

    def test_sign_in_report_and_the_online_view(self):
        token = self.start_game("Online Ana")
        score = self.game.play_to_game_over()
        v = self.verdict_of(token, "Online Ana")
        self.assertEqual((v["state"], v["score"]), ("accepted", score), v)
        view = self.open_view()
        self.assertTrue(view["subtitle"].startswith("Online"), view)
        own = [r for r in view["rows"] if r["own"]]
        self.assertEqual(len(own), 1, view)
        status, online = harness.call(self.server.url + "/v1/leaderboards/upmerge.best_score",
                                      token=token)
        self.assertEqual((own[0]["rank"], own[0]["score"]),
                         (str(online["own"]["rank"]), shown(score)))
        self.game.cmd(cmd="snapshot", path=os.path.join(self.folder, "online-view.png"))
        # The token never leaves but to its server: not in the proof, not in the log.
        proof = self.proofs("Online Ana")
        self.assertNotIn(token, "".join(proof))
        self.assertNotIn(token, json.dumps(self.game.state("log")))

    def test_an_outage_keeps_the_report_and_sends_it_later(self):
        token = self.start_game("Offline Bo")
        self.server.stop()
        score = self.game.play_to_game_over()
        self.game.frames(5)
        self.assertEqual(self.waiting(), 1)
        view = self.open_view()
        self.assertTrue(view["subtitle"].startswith("Offline"), view)
        self.assertEqual([r["score"] for r in view["rows"] if r["own"]], [shown(score)])
        self.server.start()
        # Tried again every few seconds of play: frames until the outbox is empty.
        self.assertIsNotNone(self.game.until(lambda g: self.waiting() == 0, 200, step=30),
                             "the kept report was never sent")
        v = self.verdict_of(token, "Offline Bo")
        self.assertEqual((v["state"], v["score"]), ("accepted", score), v)

    def test_a_game_across_restarts_of_the_app_is_one_proof(self):
        token = self.start_game("Restarter", seed=7)
        self.game.play_throws(6, seed=3)
        self.game.close()
        # Another process on the same folder, with a seed of its own, resumes the board.
        self.start_game("Restarter", seed=99)
        self.game.play_throws(4, seed=4)
        self.game.close()
        self.start_game("Restarter", seed=5)
        score = self.game.play_to_game_over(seed=5)
        v = self.verdict_of(token, "Restarter")
        self.assertEqual((v["state"], v["score"]), ("accepted", score), v)
        proof = self.proofs("Restarter")
        self.assertEqual(len(proof), 1)
        starts = [json.loads(line) for line in proof[0].split("|") if '"start"' in line]
        self.assertEqual([s.get("seed") for s in starts], [99, 5])


if __name__ == "__main__":
    ARGS = harness.options(sys.argv[1:])
    harness.need_postgres()
    unittest.main(argv=[sys.argv[0], "-v"] + ARGS.rest)
