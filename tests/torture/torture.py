#!/usr/bin/env python3
"""Hostile-user torture of the game's data folder, run against the built binary.

  torture.py UPMERGE kill-loop N      N random SIGKILLs over scripted play
  torture.py UPMERGE bad-files N      N damaged board files at start
  torture.py UPMERGE bad-stores N     N damaged settings stores at start
  torture.py UPMERGE two-instances    a second process on a data folder in use
  torture.py UPMERGE disk-full        the game on a full disk (a small tmpfs; needs root)
  torture.py UPMERGE power-cut N      N power cuts, each right after a save returned (an ext4
                                      image on a loop device; needs root)

Each prints one closing line "N passed, N failed" and exits non-zero on a failure; disk-full
exits 77 (skipped) when it cannot mount a tmpfs outside CI, and fails in CI; power-cut exits 77
when it cannot make and mount an ext4 image on a loop device (root, and a loop device, which
many containers lack even as root).
"""
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

UPMERGE = sys.argv[1]
SEED = int(os.environ.get("UPMERGE_TORTURE_SEED", "1"))
TIMEOUT = 20  # seconds for any one process; a hang is a failure
figures = {"passed": 0, "failed": 0}


def fail(what):
    figures["failed"] += 1
    print("FAIL:", what, flush=True)


def digest(data):
    h = 14695981039346656037
    for b in data:
        h ^= b
        h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%016x-%x" % (h, len(data))


def column_x(c):
    return 720 * (0.06944 + 0.17222 * (c + 0.5))


def run(args, script="", timeout=TIMEOUT):
    """Runs the game headless on a script; returns (rc, answers, stderr)."""
    p = subprocess.run([UPMERGE, "--headless"] + args, input=script, capture_output=True,
                       text=True, timeout=timeout)
    answers = []
    for line in p.stdout.splitlines():
        try:
            answers.append(json.loads(line))
        except ValueError:
            answers.append({"unparsed": line})
    return p.returncode, answers, p.stderr


def lines(cmds):
    return "".join(json.dumps(c) + "\n" for c in cmds)


def throw(c, hold=12):
    x = column_x(c)
    return [{"cmd": "press", "x": x, "y": 640}, {"cmd": "frames", "n": hold},
            {"cmd": "release"}, {"cmd": "frames", "n": 50}]


def play_script(rng, throws, restarts=True):
    # The app opens on the main screen; the board lives on the game screen.
    cmds = [{"cmd": "load", "scene": "Oyun_Ekrani"}, {"cmd": "frames", "n": 2}]
    for _ in range(throws):
        cmds += throw(rng.randrange(5), rng.randrange(1, 13))
        r = rng.random()
        if r < 0.15:
            cmds += [{"cmd": "app", "event": "pause"}, {"cmd": "frames", "n": 1},
                     {"cmd": "app", "event": "resume"}, {"cmd": "frames", "n": 1}]
        elif r < 0.25:
            cmds += [{"cmd": "app", "event": "focus_lost"}, {"cmd": "frames", "n": 1},
                     {"cmd": "app", "event": "focus_gained"}, {"cmd": "frames", "n": 1}]
        elif r < 0.30 and restarts:
            cmds += [{"cmd": "restart"}, {"cmd": "load", "scene": "Oyun_Ekrani"},
                     {"cmd": "frames", "n": 2}]
    return cmds


def store_of(folder):
    """What a restarted process finds: it finishes or drops a stopped save, then answers."""
    rc, answers, err = run(["--data-dir", folder, "--scene", "demo"],
                           lines([{"cmd": "prefs"}, {"cmd": "state"}]))
    prefs = next((a["prefs"] for a in answers if "prefs" in a), None)
    state = next((a["state"] for a in answers if "state" in a), None)
    return rc, prefs, state, err


def value(prefs, key, default=None):
    v = prefs.get(key)
    return v["value"] if v else default


def integrity(db):
    try:
        c = sqlite3.connect(db)
        try:
            return c.execute("PRAGMA integrity_check").fetchone()[0]
        finally:
            c.close()
    except sqlite3.Error as e:
        return str(e)


def check_folder(folder, best_so_far):
    """The checks after every kill; returns the best score now stored."""
    rc, prefs, state, err = store_of(folder)
    if rc != 0 or prefs is None:
        fail("restart exited %d: %s" % (rc, err.strip()[-300:]))
        return best_so_far
    board = os.path.join(folder, "player.bin")
    if os.path.exists(board + ".tmp"):
        fail("player.bin.tmp left after a restart")
    stored = value(prefs, "kayitozeti")
    if os.path.exists(board):
        data = open(board, "rb").read()
        dump = subprocess.run([UPMERGE, "save", "dump", board], capture_output=True, text=True)
        if dump.returncode != 0:
            fail("board does not decode: " + dump.stderr.strip())
        if stored is not None and stored != digest(data):
            fail("board and keys from different saves")
    elif stored is not None:
        fail("keys of a save but no board file")
    best = value(prefs, "rekorrak", 0.0)
    if best < best_so_far:
        fail("best score fell from %s to %s" % (best_so_far, best))
    db = os.path.join(folder, "prefs.sqlite3")
    if os.path.exists(db) and integrity(db) != "ok":
        fail("store fails integrity_check")
    return max(best, best_so_far)


def kill_loop(n):
    rng = random.Random(SEED)
    folder = tempfile.mkdtemp(prefix="upmerge-kill-")
    best = 0.0
    kills = saves = 0
    start = time.time()
    try:
        for i in range(n):
            script = lines([{"cmd": "random", "next": [rng.randrange(3) for _ in range(40)]}] +
                           play_script(rng, rng.randrange(2, 12)))
            p = subprocess.Popen([UPMERGE, "--headless", "--data-dir", folder, "--seed",
                                  str(i + 1)], stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                p.stdin.write(script.encode())
                p.stdin.flush()
            except BrokenPipeError:
                pass
            time.sleep(rng.uniform(0.0, 0.25))
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
                kills += 1
            p.wait()
            before = figures["failed"]
            best = check_folder(folder, best)
            saves += os.path.exists(os.path.join(folder, "player.bin"))
            if figures["failed"] == before:
                figures["passed"] += 1
            else:
                print("  after kill %d (seed %d)" % (i + 1, SEED), flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("kill-loop: %d runs, %d killed mid-play, best score %.0f, %.1f s" %
          (n, kills, best, time.time() - start))


def valid_board(folder):
    """A real board, played and saved by the game itself."""
    rng = random.Random(SEED)
    run(["--data-dir", folder], lines(play_script(rng, 6) + [{"cmd": "app", "event": "quit"},
                                                             {"cmd": "frames", "n": 1}]))
    return open(os.path.join(folder, "player.bin"), "rb").read()


def mutate(rng, data):
    data = bytearray(data)
    kind = rng.randrange(6)
    if kind == 0 and data:
        for _ in range(rng.randrange(1, 8)):
            data[rng.randrange(len(data))] = rng.randrange(256)
    elif kind == 1:
        data = data[:rng.randrange(len(data) + 1)]
    elif kind == 2:
        at = rng.randrange(len(data) + 1)
        data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 64)))
    elif kind == 3 and data:
        at = rng.randrange(len(data))
        data[at:at + 4] = rng.choice([b"\xff\xff\xff\x7f", b"\x00\x00\x00\x80", b"\xff\xff\xff\xff"])
    elif kind == 4:
        data = data + data[:rng.randrange(len(data) + 1)]
    else:
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(2000)))
    return bytes(data)


def bad_files(n):
    rng = random.Random(SEED)
    base = tempfile.mkdtemp(prefix="upmerge-badfile-")
    refused = accepted = 0
    try:
        good = valid_board(os.path.join(base, "seed"))
        template = os.path.join(base, "seed")
        for i in range(n):
            folder = os.path.join(base, "f%d" % i)
            shutil.copytree(template, folder)
            bad = mutate(rng, good)
            open(os.path.join(folder, "player.bin"), "wb").write(bad)
            try:
                rc, answers, err = run(["--data-dir", folder],
                                       lines([{"cmd": "frames", "n": 3}, {"cmd": "state"}] +
                                             throw(2)))
            except subprocess.TimeoutExpired:
                fail("board %d hangs the start" % i)
                continue
            kept = os.path.exists(os.path.join(folder, "player.bin.bad"))
            if rc != 0 or not any(a.get("ok") for a in answers):
                fail("board %d: exit %d %s" % (i, rc, err.strip()[-300:]))
            elif kept and open(os.path.join(folder, "player.bin.bad"), "rb").read() != bad:
                fail("board %d: the refused file was not kept as it was" % i)
            else:
                figures["passed"] += 1
                refused += kept
                accepted += not kept
            shutil.rmtree(folder, ignore_errors=True)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("bad-files: %d damaged boards, %d refused and kept, %d still readable" %
          (n, refused, accepted))


def bad_stores(n):
    rng = random.Random(SEED)
    base = tempfile.mkdtemp(prefix="upmerge-badstore-")
    aside = 0
    try:
        template = os.path.join(base, "seed")
        valid_board(template)
        for i in range(n):
            folder = os.path.join(base, "s%d" % i)
            shutil.copytree(template, folder)
            db = os.path.join(folder, "prefs.sqlite3")
            data = bytearray(open(db, "rb").read())
            kind = rng.randrange(4)
            if kind == 0:
                for _ in range(rng.randrange(1, 40)):
                    data[rng.randrange(len(data))] = rng.randrange(256)
            elif kind == 1:
                data = data[:rng.randrange(len(data))]
            elif kind == 2:
                c = sqlite3.connect(db)
                key = rng.choice(["kayitlioyun", "kpuanrak", "kuebsayi", "elmasrak", "goversayi",
                                  "bloksayibas", "bloksayison", "rekorrak", "ilkoyun", "ekran"])
                v = rng.choice(["'1'", "1e999", "NULL", "4294967296", "-9e18", "x'00'", "2.5"])
                c.execute("INSERT OR REPLACE INTO prefs VALUES(?, ?, %s)" % v,
                          (key, rng.randrange(-1, 4)))
                c.commit()
                c.close()
                data = None
            else:
                data = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 9000)))
            if data is not None:
                open(db, "wb").write(bytes(data))
            try:
                rc, answers, err = run(["--data-dir", folder],
                                       lines([{"cmd": "frames", "n": 3}] + throw(1) +
                                             [{"cmd": "state"}]))
            except subprocess.TimeoutExpired:
                fail("store %d hangs the start" % i)
                continue
            aside += any(f.startswith("prefs.sqlite3.corrupt") for f in os.listdir(folder))
            if rc != 0:
                fail("store %d: exit %d %s" % (i, rc, err.strip()[-300:]))
            elif integrity(db) != "ok":
                fail("store %d: fails integrity_check after the run" % i)
            else:
                figures["passed"] += 1
            shutil.rmtree(folder, ignore_errors=True)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("bad-stores: %d damaged stores, %d set aside for a fresh one" % (n, aside))


def listing(folder):
    return sorted((f, os.stat(os.path.join(folder, f)).st_mtime_ns,
                   os.path.getsize(os.path.join(folder, f))) for f in os.listdir(folder))


def two_instances():
    folder = tempfile.mkdtemp(prefix="upmerge-two-")
    try:
        first = subprocess.Popen([UPMERGE, "--headless", "--data-dir", folder],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True)
        first.stdin.write(lines([{"cmd": "frames", "n": 2}, {"cmd": "state"}]))
        first.stdin.flush()
        first.stdout.readline()
        first.stdout.readline()  # the first one is up and has saved its board
        before = listing(folder)
        second = subprocess.run([UPMERGE, "--headless", "--data-dir", folder],
                                input=lines([{"cmd": "frames", "n": 60}]), capture_output=True,
                                text=True, timeout=TIMEOUT)
        if second.returncode != 2:
            fail("the second process exited %d, not 2" % second.returncode)
        elif "already running on " + folder not in second.stderr:
            fail("the second process said: " + second.stderr.strip())
        elif listing(folder) != before:
            fail("the second process touched the folder")
        else:
            figures["passed"] += 1
        first.stdin.close()
        first.wait(timeout=TIMEOUT)
        again = subprocess.run([UPMERGE, "--headless", "--data-dir", folder],
                               input="", capture_output=True, text=True, timeout=TIMEOUT)
        if again.returncode != 0:
            fail("once the first had ended, the next exited %d" % again.returncode)
        else:
            figures["passed"] += 1
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("two-instances: the second process on a folder in use refused, nothing touched")


def disk_full():
    in_ci = os.environ.get("CI") == "true"
    mount = tempfile.mkdtemp(prefix="upmerge-full-")
    ok = os.geteuid() == 0 and subprocess.run(
        ["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", mount],
        capture_output=True).returncode == 0
    if not ok:
        os.rmdir(mount)
        if in_ci:
            fail("disk-full: cannot mount a tmpfs in CI (needs root)")
            return
        print("disk-full: skipped: mounting a small tmpfs needs root (it runs in CI)")
        sys.exit(77)
    try:
        folder = os.path.join(mount, "data")
        os.mkdir(folder)
        rng = random.Random(SEED)
        run(["--data-dir", folder],
            lines(play_script(rng, 4) + [{"cmd": "app", "event": "quit"}, {"cmd": "frames", "n": 1}]))
        board = open(os.path.join(folder, "player.bin"), "rb").read()
        best = store_of(folder)[1]
        try:
            with open(os.path.join(mount, "filler"), "wb") as f:
                while True:
                    f.write(b"\0" * 4096)
                    f.flush()
        except OSError:
            pass
        rc, answers, err = run(["--data-dir", folder],
                               lines(play_script(rng, 6, False) +
                                     [{"cmd": "app", "event": "pause"},
                                                            {"cmd": "frames", "n": 3},
                                                            {"cmd": "state"}]))
        log = [l for a in answers if "state" in a for l in a["state"]["log"]]
        said = [l for l in log if "progress cannot be saved until space is freed" in l]
        if rc != 0:
            fail("on a full disk the game exited %d: %s" % (rc, err.strip()[-300:]))
        elif not any(a.get("ok") for a in answers):
            fail("on a full disk the game did not play")
        elif len(said) != 1:
            fail("the full disk was said %d times: %s" % (len(said), log[:5]))
        elif open(os.path.join(folder, "player.bin"), "rb").read() != board:
            fail("the old board did not stay")
        else:
            figures["passed"] += 1
        os.remove(os.path.join(mount, "filler"))
        rc, prefs, state, err = store_of(folder)
        if rc != 0 or value(prefs, "kayitozeti") != digest(open(os.path.join(folder, "player.bin"), "rb").read()):
            fail("after space was freed the pair does not match")
        else:
            figures["passed"] += 1
        rc, answers, err = run(["--data-dir", folder],
                               lines(play_script(rng, 2) + [{"cmd": "app", "event": "pause"},
                                                            {"cmd": "frames", "n": 1}]))
        now = open(os.path.join(folder, "player.bin"), "rb").read()
        rc2, prefs, state, err = store_of(folder)
        if rc != 0 or value(prefs, "kayitozeti") != digest(now):
            fail("once space was freed the game did not save")
        else:
            figures["passed"] += 1
        del best
    finally:
        subprocess.run(["umount", mount])
        os.rmdir(mount)
    print("disk-full: the game started and played on a full disk, said so once, kept the board")


def sh(*args):
    return subprocess.run(list(args), capture_output=True, text=True)


def power_cut(n):
    """A power cut right after each of n saves: the disk image is copied while the game runs, as
    the cut leaves the disk (what was flushed is there, what sits in the page cache is not), then
    mounted as the next boot mounts it (the journal replayed) and started on. The pair of the
    save that returned must be there, whole."""
    base = tempfile.mkdtemp(prefix="upmerge-cut-")
    image, mnt = os.path.join(base, "disk.img"), os.path.join(base, "mnt")
    os.mkdir(mnt)
    dev = None
    if os.geteuid() == 0 and sh("truncate", "-s", "64M", image).returncode == 0 and \
            sh("mkfs.ext4", "-q", "-F", image).returncode == 0:
        made = sh("losetup", "-f", "--show", image)
        if made.returncode == 0:
            dev = made.stdout.strip()
            if sh("mount", dev, mnt).returncode != 0:
                sh("losetup", "-d", dev)
                dev = None
    if dev is None:
        shutil.rmtree(base, ignore_errors=True)
        print("power-cut: skipped: cannot mount an ext4 image on a loop device (needs root and "
              "a free loop device)")
        sys.exit(77)
    torn = behind = cuts = 0
    try:
        folder = os.path.join(mnt, "data")
        os.mkdir(folder)
        rng = random.Random(SEED)
        # An earlier session, closed normally: the store starts with keys of its own.
        run(["--data-dir", folder], lines(play_script(rng, 3, False) +
                                          [{"cmd": "app", "event": "quit"}, {"cmd": "frames", "n": 1}]))
        game = subprocess.Popen([UPMERGE, "--headless", "--data-dir", folder, "--seed", "3"],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)

        def ask(cmds):
            answers = []
            for c in cmds:
                game.stdin.write(json.dumps(c) + "\n")
                game.stdin.flush()
                answers.append(json.loads(game.stdout.readline()))
            return answers

        ask([{"cmd": "load", "scene": "Oyun_Ekrani"}, {"cmd": "frames", "n": 2}])
        saves = []
        for i in range(n):
            ask(play_script(rng, 2, False)[2:])
            # Losing focus saves the board; the save has returned when the frame's answer comes.
            ask([{"cmd": "app", "event": "focus_lost"}, {"cmd": "frames", "n": 1}])
            # The save as the running system shows it: the board file and the keys with it.
            live_board = open(os.path.join(folder, "player.bin"), "rb").read()
            c = sqlite3.connect(os.path.join(folder, "prefs.sqlite3"))
            try:
                live = dict(c.execute("SELECT key, value FROM prefs WHERE key IN "
                                      "('kayitozeti', 'kpuanrak')").fetchall())
            finally:
                c.close()
            live["board"] = live_board
            copy = os.path.join(base, "cut-%d.img" % i)
            shutil.copyfile(image, copy)
            saves.append((copy, live))
            ask([{"cmd": "app", "event": "focus_gained"}, {"cmd": "frames", "n": 1}])
        game.stdin.close()
        game.wait(timeout=TIMEOUT)
        for i, (copy, live) in enumerate(saves):
            cuts += 1
            after = os.path.join(base, "after-%d" % i)
            made = sh("losetup", "-f", "--show", copy)
            cut_mnt = os.path.join(base, "m%d" % i)
            os.mkdir(cut_mnt)
            if made.returncode != 0 or sh("mount", made.stdout.strip(), cut_mnt).returncode != 0:
                fail("cut %d: the image does not mount" % i)
                continue
            shutil.copytree(os.path.join(cut_mnt, "data"), after)
            sh("umount", cut_mnt)
            sh("losetup", "-d", made.stdout.strip())
            os.remove(copy)
            rc, prefs, state, err = store_of(after)
            board = os.path.join(after, "player.bin")
            data = open(board, "rb").read() if os.path.exists(board) else b""
            if rc != 0 or prefs is None:
                fail("cut %d: the restart exited %d: %s" % (i, rc, err.strip()[-300:]))
                continue
            if value(prefs, "kayitozeti") != digest(data):
                torn += 1
                fail("cut %d: the board and the keys are from different saves (kpuanrak %s with "
                     "a board of %d bytes; the save had kpuanrak %s, %d bytes)" %
                     (i, value(prefs, "kpuanrak"), len(data), live.get("kpuanrak"),
                      len(live["board"])))
            elif data != live["board"] or value(prefs, "kpuanrak") != live.get("kpuanrak"):
                behind += 1
                fail("cut %d: an older save came back (kpuanrak %s; the save had %s)" %
                     (i, value(prefs, "kpuanrak"), live.get("kpuanrak")))
            else:
                figures["passed"] += 1
    finally:
        sh("umount", mnt)
        sh("losetup", "-d", dev)
        shutil.rmtree(base, ignore_errors=True)
    print("power-cut: %d cuts after a save returned, %d torn (board and keys apart), %d behind "
          "(an older save)" % (cuts, torn, behind))


def main():
    what = sys.argv[2]
    n = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    {"kill-loop": lambda: kill_loop(n), "bad-files": lambda: bad_files(n),
     "bad-stores": lambda: bad_stores(n), "two-instances": two_instances,
     "disk-full": disk_full, "power-cut": lambda: power_cut(n)}[what]()
    print("%d passed, %d failed" % (figures["passed"], figures["failed"]))
    sys.exit(1 if figures["failed"] else 0)


if __name__ == "__main__":
    main()
