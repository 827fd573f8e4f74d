"""The game headless under its JSON-lines driver, for the client's tests: one command a call."""
import json
import random
import subprocess

# The columns' centres on a 720-pixel-wide view, and a height over the board.
COLUMNS = [112, 236, 360, 484, 608]
BOARD_Y = 570


class Game:
    def __init__(self, binary, data_dir, *args):
        self.proc = subprocess.Popen([binary, "--headless", "--data-dir", data_dir] + list(args),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)

    def cmd(self, **command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended: " + self.proc.stderr.read())
        return json.loads(line)

    def frames(self, n):
        return self.cmd(cmd="frames", n=n)

    def state(self, *fields):
        return self.cmd(cmd="state", fields=list(fields))["state"]

    def until(self, test, limit, step=1):
        """Frames, `step` at a time, until test(state) holds; the frames it took, or None."""
        for i in range(limit):
            if test(self):
                return i * step
            self.frames(step)
        return None

    def signed_in(self):
        return self.state("games")["games"]["signedIn"]

    def play_throws(self, count, seed=1, stop_at_game_over=False):
        """Up to `count` throws into random columns; True when the game-over panel shows."""
        rng = random.Random(seed)
        thrown = 0
        for _ in range(count * 20):
            if thrown >= count:
                return False
            if stop_at_game_over and self.state("panels")["panels"]["panelGameOver"]:
                return True
            if not self.state("touch")["touch"]:
                self.frames(10)
                continue
            self.cmd(cmd="press", x=rng.choice(COLUMNS), y=BOARD_Y)
            self.frames(1)
            self.cmd(cmd="release")
            self.frames(30)
            thrown += 1
        return False

    def play_to_game_over(self, seed=1, limit=400):
        """Throws into random columns until the game-over panel shows; the score then."""
        if not self.play_throws(limit, seed, stop_at_game_over=True):
            raise RuntimeError("no game over in %d throws" % limit)
        return int(round(self.state("progress")["progress"]["puanrak"]))

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            self.proc.wait(timeout=60)
        self.proc.stdout.close()
        self.proc.stderr.close()
