#!/usr/bin/env bash
# The game's window next to a bare SDL2 program (bench_bare_window) in one Xvfb, both with SDL's
# software renderer at 60 fps, in alternating rounds (bare, game, bare, game, ...). Prints the
# medians side by side with the ratio game/bare:
#   a. CPU per frame with nothing moving (the game screen restored with a full board, settled);
#   b. CPU per frame while a merge chain plays (one throw on a prepared board);
#   c. peak RSS over 300 frames (the game screen and the main screen);
#   d. `--frames 1` wall time, launch to exit (a fresh data folder for the game).
# CPU is the whole process, every thread: the sum of the first field of
# /proc/PID/task/*/schedstat, read at two moments, divided by the frames drawn in between.
# It reports and does not judge: it fails only when something could not be measured.
#
#   bench/side-by-side.sh [--rounds N] [--build DIR] [--size WxH] [--cpus LIST] [--keep]
#
# --cpus runs everything (Xvfb too) under `taskset -c LIST`, e.g. --cpus 0,1 for two cores.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
rounds=3 build="$here/../build/release" size=450x800 cpus="" keep=0
args=("$@")
while (($#)); do
    case "$1" in
        --rounds) rounds=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --cpus) cpus=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "side-by-side: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
[[ $rounds =~ ^[0-9]+$ ]] && ((rounds >= 3)) || { echo "side-by-side: --rounds must be 3 or more" >&2; exit 2; }
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "side-by-side: --size must be WxH" >&2; exit 2; }

if [[ -n $cpus && -z ${SIDE_BY_SIDE_PINNED:-} ]]; then
    exec env SIDE_BY_SIDE_PINNED=1 taskset -c "$cpus" "$0" "${args[@]}"
fi
if [[ -z ${SIDE_BY_SIDE_IN_XVFB:-} ]]; then
    exec env SIDE_BY_SIDE_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "${args[@]}"
fi

build=$(cd "$build" && pwd)
for exe in upmerge bench_bare_window; do
    [[ -x $build/$exe ]] || { echo "side-by-side: $build/$exe missing (cmake --build --preset release)" >&2; exit 1; }
done
for tool in xdotool /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "side-by-side: $tool not found" >&2; exit 1; }
done

export SDL_AUDIODRIVER=dummy
exec python3 - "$build" "$rounds" "$size" "$keep" "${cpus:-all}" <<'PY'
import json, os, re, shutil, statistics, subprocess, sys, tempfile, threading, time

build, rounds, size, keep, cpus = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4] == "1", sys.argv[5]
W, H = (int(v) for v in size.split("x"))
GAME, BARE = os.path.join(build, "upmerge"), os.path.join(build, "bench_bare_window")
SEED = 7
SETTLE, IDLE = 2.0, 3.0          # seconds: skipped after the first frame, then measured
work = tempfile.mkdtemp(prefix="side-by-side.")
failures = []


def fail(what):
    failures.append(what)
    print("side-by-side: " + what, file=sys.stderr)


def headless(data, commands, scene=None):
    cmd = [GAME, "--headless", "--data-dir", data, "--seed", str(SEED)]
    if scene:
        cmd += ["--scene", scene]
    text = "".join(json.dumps(c) + "\n" for c in commands)
    p = subprocess.run(cmd, input=text, capture_output=True, text=True)
    if p.returncode != 0:
        raise RuntimeError("headless run failed: " + p.stderr.strip()[-400:])
    return [json.loads(line) for line in p.stdout.splitlines() if line.strip()]


def set_prefs(data, ints, floats=(), strings=()):
    cmds = [{"cmd": "set_pref", "key": k, "type": "int", "value": v} for k, v in ints]
    cmds += [{"cmd": "set_pref", "key": k, "type": "float", "value": v} for k, v in floats]
    cmds += [{"cmd": "set_pref", "key": k, "type": "string", "value": v} for k, v in strings]
    headless(data, cmds + [{"cmd": "frames", "n": 1}])


# ---- the prepared data folder: a saved game on a board one throw away from a merge chain ----
TAGS = ("2 4 8 16 32 64 128 256 512 1024 2048 4096 8192 16k 32k 64k 128k 256k 512k 1m 2m 4m 8m "
        "16m 32m 64m 128m 256m 512m 1b 2b 4b 8b 16b 32b").split()


def board_for(first):
    # Four columns full, the middle one six high: under a block far above the chain its steps
    # fall by one down to the thrown block's, so the throw merges up the column, five times.
    # The side columns hold steps far above the chain, no two neighbours equal, so nothing else
    # merges. Listed bottom row first: the game takes a saved board whose last block sits in
    # the lowest row for a throw cut short there.
    tags, xs, ys = [], [], []
    for r in reversed(range(7)):
        for c in range(5):
            if c == 2 and r == 6:
                continue
            step = first + (5 - r) if c == 2 and r > 0 else 20 + (c + r) % 4
            tags.append("obl_" + TAGS[step]); xs.append(-248 + 124 * c); ys.append(372 - 124 * r)
    return {"tags": tags, "xs": xs, "ys": ys}


def write_board(data, board):
    p = subprocess.run([GAME, "save", "write", os.path.join(data, "player.bin")],
                       input=json.dumps(board), capture_output=True, text=True)
    if p.returncode != 0:
        raise RuntimeError("save write: " + p.stderr.strip())


def board_count(data):
    p = subprocess.run([GAME, "save", "dump", os.path.join(data, "player.bin")],
                       capture_output=True, text=True)
    return len(json.loads(p.stdout)["tags"]) if p.returncode == 0 else -1


window_keys = [("windoww", W), ("windowh", H), ("windowx", 0), ("windowy", 0)]
template = os.path.join(work, "saved-game")
os.makedirs(template)
set_prefs(template,
          [("ilkoyun", 1), ("kayitlioyun", 1), ("goversayi", 0), ("bloksayibas", 0),
           ("bloksayison", 5), ("shownextblock", 0), ("musiconoff", 1), ("soundonoff", 1)]
          + window_keys,
          [("kpuanrak", 0.0), ("kuebsayi", 32.0), ("elmasrak", 500.0)])


def probe(board, extra):
    d = tempfile.mkdtemp(dir=work)
    shutil.copytree(template, d, dirs_exist_ok=True)
    write_board(d, board)
    return headless(d, [{"cmd": "frames", "n": 2}] + extra, scene="Oyun_Ekrani")


# The current block's step with this seed, then the board built on it.
first_state = next(a["state"] for a in probe(board_for(0), [{"cmd": "state"}]) if "state" in a)
first = TAGS.index(first_state["current"]["tag"][len("obl_"):])
board = board_for(first)
write_board(template, board)

# The chain's length in frames, headless at 60 fixed frames a second: from the release to the
# last frame in which a block moved, scaled or changed.
cmds = [{"cmd": "frames", "n": 118}, {"cmd": "press", "x": 360, "y": 700},
        {"cmd": "frames", "n": 3}, {"cmd": "release"}]
STEPS = 240
for _ in range(STEPS):
    cmds += [{"cmd": "frames", "n": 1}, {"cmd": "state"}]
states = [a["state"] for a in probe(board, cmds) if "state" in a]
sig = [json.dumps(s["board"], sort_keys=True) for s in states]
chain_frames = max((i + 1 for i in range(1, len(sig)) if sig[i] != sig[i - 1]), default=0)
merged_blocks = len(states[-1]["board"]) if states else -1
if chain_frames == 0 or chain_frames >= STEPS - 10 or merged_blocks >= 35:
    raise SystemExit("side-by-side: the prepared throw set off no chain that ends "
                     f"({chain_frames} frames, {merged_blocks} blocks after)")


# ---- one windowed run, sampled while it plays ----
def cpu_ns(pid):
    total = 0
    try:
        for t in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{t}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass
    except FileNotFoundError:
        return None
    return total


class Run:
    """A process whose stderr lines are timestamped as they arrive."""

    def __init__(self, cmd):
        self.lines = []
        self.first = self.closed = None
        self.p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.p.stderr:
            now = time.monotonic()
            self.lines.append(line.rstrip())
            if "first frame presented" in line and self.first is None:
                self.first = now
            m = re.search(r"closed after (\d+) frames", line)
            if m:
                self.closed = (now, int(m.group(1)))

    def wait_first(self, timeout=20):
        end = time.monotonic() + timeout
        while self.first is None and time.monotonic() < end and self.p.poll() is None:
            time.sleep(0.005)
        return self.first

    def finish(self, timeout=60):
        self.p.wait(timeout)
        self.reader.join(5)
        return self.p.returncode

    def period(self):
        # Seconds a frame: from the first present to the closing line, over the frames between.
        if self.first is None or self.closed is None or self.closed[1] < 2:
            return None
        return (self.closed[0] - self.first) / (self.closed[1] - 1)


def sleep_until(t):
    while (d := t - time.monotonic()) > 0:
        time.sleep(min(d, 0.05))


def game_round():
    """The game: idle over [SETTLE, SETTLE+IDLE], then a throw and the chain's frames."""
    data = tempfile.mkdtemp(dir=work)
    shutil.copytree(template, data, dirs_exist_ok=True)
    frames = int((SETTLE + IDLE + 3.0) * 60)
    r = Run([GAME, "--data-dir", data, "--seed", str(SEED), "--scene", "Oyun_Ekrani",
             "--frames", str(frames)])
    if r.wait_first() is None:
        r.p.kill(); r.finish()
        fail("game: no first frame; stderr: " + " | ".join(r.lines[-5:]))
        return None
    pid = r.p.pid
    sleep_until(r.first + SETTLE)
    t1, c1 = time.monotonic(), cpu_ns(pid)
    sleep_until(r.first + SETTLE + IDLE)
    t2, c2 = time.monotonic(), cpu_ns(pid)
    wid = subprocess.run(["xdotool", "search", "--name", "^Upmerge$"], capture_output=True,
                         text=True).stdout.split()
    t3 = c3 = t4 = c4 = None
    if wid:
        x, y = W // 2, int(H * 700 / 1280)
        subprocess.run(["xdotool", "mousemove", "--window", wid[0], str(x), str(y), "mousedown",
                        "1"], check=True)
        time.sleep(0.06)
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        t3, c3 = time.monotonic(), cpu_ns(pid)
        # The game steps by the clock, so the chain lasts its frames at 60 a second in time,
        # whatever the window's own rate; the frames drawn in that time are counted below.
        sleep_until(t3 + chain_frames / 60)
        t4, c4 = time.monotonic(), cpu_ns(pid)
    else:
        fail("game: no window named Upmerge for xdotool")
    rc = r.finish()
    period = r.period()
    if rc != 0 or period is None or None in (c1, c2, c3, c4):
        fail("game: run ended with %s, no frame count or no CPU figures; stderr: %s"
             % (rc, " | ".join(r.lines[-5:])))
        return None
    after = board_count(data)
    if after < 0 or after >= len(board["tags"]) + 1:
        fail(f"game: the throw set off no merge in the window ({after} blocks after)")
        return None
    idle = (c2 - c1) / 1e6 / ((t2 - t1) / period)
    chain = (c4 - c3) / 1e6 / ((t4 - t3) / period)
    return idle, chain, 1 / period


def bare_round():
    frames = int((SETTLE + IDLE + 1.0) * 60)
    r = Run([BARE, "--size", size, "--frames", str(frames)])
    if r.wait_first() is None:
        r.p.kill(); r.finish()
        fail("bare: no first frame; stderr: " + " | ".join(r.lines[-5:]))
        return None
    sleep_until(r.first + SETTLE)
    t1, c1 = time.monotonic(), cpu_ns(r.p.pid)
    sleep_until(r.first + SETTLE + IDLE)
    t2, c2 = time.monotonic(), cpu_ns(r.p.pid)
    rc = r.finish()
    period = r.period()
    if rc != 0 or period is None or None in (c1, c2):
        fail("bare: run ended with %s; stderr: %s" % (rc, " | ".join(r.lines[-5:])))
        return None
    frame = (c2 - c1) / 1e6 / ((t2 - t1) / period)
    return frame, frame, 1 / period


def peak_rss_kb(cmd):
    p = subprocess.run(["/usr/bin/time", "-v"] + cmd, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr)
    if p.returncode != 0 or not m:
        fail("peak RSS of %s: exit %d" % (os.path.basename(cmd[0]), p.returncode))
        return None
    return int(m.group(1))


def wall_ms(cmd):
    t = time.monotonic()
    p = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
    ms = (time.monotonic() - t) * 1000
    if p.returncode != 0:
        fail("--frames 1 of %s: exit %d" % (os.path.basename(cmd[0]), p.returncode))
        return None
    return ms


def fresh_folder():
    d = tempfile.mkdtemp(dir=work)
    if (W, H) != (450, 800):  # the game opens at its default size in a folder with nothing in it
        set_prefs(d, window_keys)
    return d


def saved_game_folder():
    d = tempfile.mkdtemp(dir=work)
    shutil.copytree(template, d, dirs_exist_ok=True)
    return d


results = {k: {"game": [], "bare": []} for k in
           ("idle", "chain", "fps", "rss_game", "rss_main", "wall")}
for n in range(rounds):
    for kind in ("bare", "game"):
        got = bare_round() if kind == "bare" else game_round()
        if got:
            results["idle"][kind].append(got[0])
            results["chain"][kind].append(got[1])
            results["fps"][kind].append(got[2])
        if kind == "bare":
            rss = peak_rss_kb([BARE, "--size", size, "--frames", "300"])
            results["rss_game"]["bare"].append(rss)
            results["rss_main"]["bare"].append(rss)
            results["wall"]["bare"].append(wall_ms([BARE, "--size", size, "--frames", "1"]))
        else:
            results["rss_game"]["game"].append(peak_rss_kb(
                [GAME, "--data-dir", saved_game_folder(), "--seed", str(SEED), "--scene",
                 "Oyun_Ekrani", "--frames", "300"]))
            results["rss_main"]["game"].append(peak_rss_kb(
                [GAME, "--data-dir", saved_game_folder(), "--seed", str(SEED), "--scene",
                 "Ana_Ekran", "--frames", "300"]))
            results["wall"]["game"].append(wall_ms(
                [GAME, "--data-dir", fresh_folder(), "--seed", str(SEED), "--frames", "1"]))
    print(f"round {n + 1}/{rounds} done", file=sys.stderr)


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


rows = [
    ("CPU/frame, nothing moving (ms)", "idle", 1.0, "%.3f"),
    (f"CPU/frame, merge chain, {chain_frames} frames (ms)", "chain", 1.0, "%.3f"),
    ("frames a second (idle run)", "fps", 1.0, "%.1f"),
    ("peak RSS, game screen, 300 frames (MB)", "rss_game", 1 / 1024, "%.1f"),
    ("peak RSS, main screen, 300 frames (MB)", "rss_main", 1 / 1024, "%.1f"),
    ("--frames 1 wall time (ms)", "wall", 1.0, "%.0f"),
]
print(f"side by side: {rounds} rounds, {size}, cpus {cpus}, chain of "
      f"{len(board['tags']) + 1 - merged_blocks} merges from a thrown {TAGS[first]}")
print("%-46s %10s %10s %10s" % ("median of rounds", "game", "bare", "game/bare"))
for title, key, scale, fmt in rows:
    g, b = median(results[key]["game"]), median(results[key]["bare"])
    if g is None or b is None:
        fail("no figure for " + title)
    gs = fmt % (g * scale) if g is not None else "-"
    bs = fmt % (b * scale) if b is not None else "-"
    ratio = "%.2fx" % (g / b) if g is not None and b else "-"
    print("%-46s %10s %10s %10s" % (title, gs, bs, ratio))
for key, fmt in (("idle", "%.3f"), ("chain", "%.3f"), ("wall", "%.0f")):
    print(f"  rounds, {key}: game " + " ".join(fmt % v for v in results[key]["game"] if v)
          + " | bare " + " ".join(fmt % v for v in results[key]["bare"] if v))
if keep:
    print("data folders kept in " + work)
else:
    shutil.rmtree(work, ignore_errors=True)
sys.exit(1 if failures else 0)
PY
