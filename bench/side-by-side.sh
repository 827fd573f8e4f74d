#!/usr/bin/env bash
# The game's window next to our own floor programs in one Xvfb, all with SDL's software renderer
# at 60 fps, in alternating rounds (each game run next to the floor run it is compared with).
# Prints one table of medians over the rounds, with the floor and the ratio game/floor:
#   - CPU a frame idle: the main screen, the same with music and sound off, a full board, the
#     rewarded ad counting down (each split into main thread / audio thread / other);
#   - CPU a frame while a 5-merge chain plays, at 450x800 and at 1080x1920, and the chain's
#     slowest frame on the main thread at 1080x1920 (its CPU clock from one present to the next);
#   - key press and mouse press to the first changed pixel: P and a press on the pause button
#     (the pause panel's key and its button), sent through XTEST, read back from the window;
#   - peak RSS (VmHWM) of the window; launch to the first painted frame (warm runs).
# The floor programs (built with the release preset from bench/floor and bench/bare_window.cpp):
#   bench_idle_window   an SDL2 loop that only polls events and sleeps to the frame; a key or a
#                       click repaints it at once (the idle floor and the latency floor);
#   bench_bare_window   35 labelled tiles with SDL_ttf, all redrawn every frame.
# CPU is the whole process, every thread: the first field of /proc/PID/task/*/schedstat read at
# two moments, over the frames drawn in between. It reports and does not judge: it fails only
# when something could not be measured. 5 rounds take about 7 minutes (--profile adds 15 s).
#
#   bench/side-by-side.sh [--rounds N] [--build DIR] [--floor-build DIR] [--cpus LIST]
#                         [--trials N] [--profile] [--keep]
#
# --build        the game's build folder (default build/release)
# --floor-build  where the floor programs are (default: the --build folder)
# --cpus         runs everything (Xvfb too) under `taskset -c LIST`, e.g. --cpus 2,3
# --trials       key presses and clicks each, a round (default 8)
# --profile      afterwards, a sampling profile of the idle main screen (perf): top functions
# --keep         keeps the data folders and logs
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
rounds=5 build="$here/../build/release" floor="" cpus="" trials=8 profile=0 keep=0
while (($#)); do
    case "$1" in
        --rounds) rounds=${2:?}; shift 2 ;;
        --build) build=${2:?}; shift 2 ;;
        --floor-build) floor=${2:?}; shift 2 ;;
        --cpus) cpus=${2:?}; shift 2 ;;
        --trials) trials=${2:?}; shift 2 ;;
        --profile) profile=1; shift ;;
        --keep) keep=1; shift ;;
        -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "side-by-side: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
[[ $rounds =~ ^[0-9]+$ ]] && ((rounds >= 1)) || { echo "side-by-side: --rounds must be a number" >&2; exit 2; }
[[ $trials =~ ^[0-9]+$ ]] && ((trials >= 1)) || { echo "side-by-side: --trials must be a number" >&2; exit 2; }
floor=${floor:-$build}

need() { command -v "$1" >/dev/null || { echo "side-by-side: $1 not found ($2)" >&2; exit 1; }; }
if [[ -z ${SIDE_BY_SIDE_IN_XVFB:-} ]]; then
    need xvfb-run "apt-get install xvfb xauth"
    need xdotool "apt-get install xdotool"
    need python3 "apt-get install python3"
    need timeout "coreutils"
    ((profile)) && need perf "apt-get install linux-perf"
    [[ -n $cpus ]] && need taskset "util-linux"
    [[ -d $build ]] || { echo "side-by-side: no build folder $build" >&2; exit 1; }
    [[ -d $floor ]] || { echo "side-by-side: no floor build folder $floor" >&2; exit 1; }
    build=$(cd "$build" && pwd) floor=$(cd "$floor" && pwd)
    [[ -x $build/upmerge ]] || { echo "side-by-side: $build/upmerge missing (cmake --build --preset release)" >&2; exit 1; }
    for f in bench_idle_window bench_bare_window bench_first_pixel bench_frame_times.so; do
        [[ -e $floor/$f || -e $floor/lib$f ]] ||
            { echo "side-by-side: $floor/$f missing (cmake --build --preset release in a checkout with bench/floor; --floor-build DIR)" >&2; exit 1; }
    done
    # A hard stop well past the expected length, so a stuck run cannot hang a session.
    limit=$((120 + rounds * 200 + profile * 60))
    pin=()
    [[ -n $cpus ]] && pin=(taskset -c "$cpus")
    set +e
    SIDE_BY_SIDE_IN_XVFB=1 timeout -k 10 "$limit" "${pin[@]}" \
        xvfb-run -a -s "-screen 0 2048x2048x24" "$0" --build "$build" --floor-build "$floor" \
        --rounds "$rounds" --trials "$trials" $( ((profile)) && echo --profile) \
        $( ((keep)) && echo --keep) ${cpus:+--cpus "$cpus"}
    rc=$?
    ((rc == 124 || rc == 137)) && echo "side-by-side: stopped after ${limit}s" >&2
    exit $rc
fi

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
exec python3 - "$build" "$floor" "$rounds" "$trials" "$profile" "$keep" "${cpus:-all}" <<'PY'
import atexit, json, os, re, shutil, signal, statistics, subprocess, sys, tempfile, threading, time

build, floor = sys.argv[1], sys.argv[2]
rounds, trials, profile, keep, cpus = (int(sys.argv[3]), int(sys.argv[4]), sys.argv[5] == "1",
                                       sys.argv[6] == "1", sys.argv[7])
GAME = os.path.join(build, "upmerge")
IDLE_LOOP = os.path.join(floor, "bench_idle_window")
TILES = os.path.join(floor, "bench_bare_window")
PROBE = os.path.join(floor, "bench_first_pixel")
SHIM = next(p for p in (os.path.join(floor, "libbench_frame_times.so"),
                        os.path.join(floor, "bench_frame_times.so")) if os.path.exists(p))
SMALL, LARGE = (450, 800), (1080, 1920)
SEED = 7
SETTLE, IDLE = 2.0, 3.0          # seconds: skipped after the first frame, then measured
AFTERMATH = 4.0                  # seconds after the throw in which its slowest frame is looked for
work = tempfile.mkdtemp(prefix="side-by-side.")
failures = []
if not keep:
    atexit.register(shutil.rmtree, work, ignore_errors=True)


def fail(what):
    failures.append(what)
    print("side-by-side: " + what, file=sys.stderr)


def headless(data, commands, scene=None):
    cmd = [GAME, "--headless", "--data-dir", data, "--seed", str(SEED)]
    if scene:
        cmd += ["--scene", scene]
    text = "".join(json.dumps(c) + "\n" for c in commands)
    p = subprocess.run(cmd, input=text, capture_output=True, text=True, timeout=60)
    if p.returncode != 0:
        raise RuntimeError("headless run failed: " + p.stderr.strip()[-400:])
    return [json.loads(line) for line in p.stdout.splitlines() if line.strip()]


def set_prefs(data, ints, floats=()):
    cmds = [{"cmd": "set_pref", "key": k, "type": "int", "value": v} for k, v in ints]
    cmds += [{"cmd": "set_pref", "key": k, "type": "float", "value": v} for k, v in floats]
    headless(data, cmds + [{"cmd": "frames", "n": 1}])


def copy_of(folder):
    d = tempfile.mkdtemp(dir=work)
    shutil.copytree(folder, d, dirs_exist_ok=True)
    return d


# ---- the data folders: the main screen, the same silent, a fresh game, a full board ----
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
                       input=json.dumps(board), capture_output=True, text=True, timeout=30)
    if p.returncode != 0:
        raise RuntimeError("save write: " + p.stderr.strip())


def board_count(data):
    p = subprocess.run([GAME, "save", "dump", os.path.join(data, "player.bin")],
                       capture_output=True, text=True, timeout=30)
    return len(json.loads(p.stdout)["tags"]) if p.returncode == 0 else -1


def diamonds(data):
    a = headless(data, [{"cmd": "prefs"}])
    return next((x["prefs"].get("elmasrak", {}).get("value") for x in a if "prefs" in x), None)


def window_keys(size):
    return [("windoww", size[0]), ("windowh", size[1]), ("windowx", 0), ("windowy", 0)]


COMMON = [("ilkoyun", 1), ("goversayi", 0), ("bloksayibas", 0), ("bloksayison", 5),
          ("shownextblock", 0)]
# The highest block ever made stands above every block of the prepared board: a board restored
# with blocks above it would open the new-block panel first, and no throw would reach it.
MONEY = [("kpuanrak", 0.0), ("kuebsayi", float(2 ** 30)), ("elmasrak", 500.0)]


def folder(name, size, ints):
    d = os.path.join(work, name)
    os.makedirs(d)
    set_prefs(d, COMMON + ints + window_keys(size), MONEY)
    return d


main_folder = folder("main", SMALL, [("kayitlioyun", 0), ("musiconoff", 1), ("soundonoff", 1)])
silent_folder = folder("silent", SMALL, [("kayitlioyun", 0), ("musiconoff", 0), ("soundonoff", 0)])
fresh_folder = folder("fresh-game", SMALL, [("kayitlioyun", 0), ("musiconoff", 1), ("soundonoff", 1)])
board_folders = {s: folder("board-%dx%d" % s, s, [("kayitlioyun", 1), ("musiconoff", 1),
                                                  ("soundonoff", 1)]) for s in (SMALL, LARGE)}


def probe(board, extra):
    d = copy_of(board_folders[SMALL])
    write_board(d, board)
    return headless(d, [{"cmd": "frames", "n": 2}] + extra, scene="Oyun_Ekrani")


# The current block's step with this seed, then the board built on it.
first_state = next(a["state"] for a in probe(board_for(0), [{"cmd": "state"}]) if "state" in a)
first = TAGS.index(first_state["current"]["tag"][len("obl_"):])
board = board_for(first)
for d in board_folders.values():
    write_board(d, board)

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
merges = len(board["tags"]) + 1 - merged_blocks
if chain_frames == 0 or chain_frames >= STEPS - 10 or merged_blocks >= 35:
    raise SystemExit("side-by-side: the prepared throw set off no chain that ends "
                     f"({chain_frames} frames, {merged_blocks} blocks after)")


def tap_point(scene, name, data):
    """Where a click reaches the named button, in the 720x1280 view of the headless driver."""
    a = headless(copy_of(data), [{"cmd": "frames", "n": 60}, {"cmd": "tap", "object": name}],
                 scene=scene)
    t = next((x["tap"] for x in a if "tap" in x), None)
    if not t or t.get("hit") != name:
        raise SystemExit(f"side-by-side: {name} cannot be clicked on {scene}: {t}")
    return t["x"], t["y"]


def in_window(point, size):
    # The window's view is the 720x1280 layout scaled to fit; these sizes have its aspect.
    return int(point[0] * size[0] / 720), int(point[1] * size[1] / 1280)


ad_button = in_window(tap_point("Ana_Ekran", "free100AdB", main_folder), SMALL)
pause_button = in_window(tap_point("Oyun_Ekrani", "pauseB", fresh_folder), SMALL)


# ---- one windowed run, sampled while it plays ----
def threads_ns(pid):
    """CPU ns by thread kind (main, audio, other), or None once the process is gone."""
    split = {"main": 0, "audio": 0, "other": 0}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return None
    for t in tids:
        try:
            with open(f"/proc/{pid}/task/{t}/schedstat") as f:
                ns = int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{t}/comm") as f:
                comm = f.read().strip()
        except (FileNotFoundError, ProcessLookupError):
            continue
        kind = "main" if t == str(pid) else "audio" if comm.startswith("SDLAudio") else "other"
        split[kind] += ns
    return split


def peak_rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            m = re.search(r"VmHWM:\s+(\d+) kB", f.read())
        return int(m.group(1)) if m else None
    except FileNotFoundError:
        return None


class Run:
    """A windowed process whose stderr lines are timestamped as they arrive."""

    def __init__(self, name, cmd, env=None):
        self.name, self.lines = name, []
        self.first = self.closed = None
        self.started = time.monotonic()
        self.p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True,
                                  env=dict(os.environ, **(env or {})))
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
        if self.first is None:
            self.kill()
            fail(f"{self.name}: no first frame; stderr: " + " | ".join(self.lines[-5:]))
        return self.first is not None

    def window(self, title):
        end = time.monotonic() + 5
        while time.monotonic() < end:
            ids = subprocess.run(["xdotool", "search", "--name", f"^{title}$"],
                                 capture_output=True, text=True, timeout=10).stdout.split()
            if ids:
                return ids[0]
            time.sleep(0.05)
        fail(f"{self.name}: no window named {title} for xdotool")
        return None

    def kill(self):
        if self.p.poll() is None:
            self.p.kill()
        self.p.wait(10)

    def stop(self, timeout=30):
        """Asks it to close (SIGTERM, as a window manager's close) and waits."""
        if self.p.poll() is None:
            self.p.send_signal(signal.SIGTERM)
        try:
            self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            fail(f"{self.name}: did not close within {timeout}s")
        self.reader.join(5)
        return self.p.returncode

    def finish(self, timeout=60):
        try:
            self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            fail(f"{self.name}: did not end within {timeout}s")
        self.reader.join(5)
        return self.p.returncode

    def period(self):
        # Seconds a frame: from the first present to the closing line, over the frames between.
        if self.first is None or self.closed is None or self.closed[1] < 2:
            return None
        return (self.closed[0] - self.first) / (self.closed[1] - 1)

    def launch_ms(self):
        return (self.first - self.started) * 1000 if self.first else None


def sleep_until(t):
    while (d := t - time.monotonic()) > 0:
        time.sleep(min(d, 0.05))


def rest_pointer():
    # The pointer rests in the window's left margin, over nothing that lights up.
    subprocess.run(["xdotool", "mousemove", "4", str(SMALL[1] // 2)], check=False, timeout=10)


class Interval:
    def __init__(self, pid):
        self.pid, self.t, self.c = pid, time.monotonic(), threads_ns(pid)

    def per_frame(self, end, period):
        """ms of CPU a frame from this sample to `end`, total and by thread kind."""
        if self.c is None or end.c is None or not period:
            return None
        frames = (end.t - self.t) / period
        split = {k: (end.c[k] - self.c[k]) / 1e6 / frames for k in self.c}
        split["total"] = sum(split.values())
        return split


def game_cmd(data, scene, frames):
    return [GAME, "--data-dir", data, "--seed", str(SEED), "--scene", scene, "--frames",
            str(frames)]


def idle_run(name, cmd, title, extra=None):
    """Settles, measures IDLE seconds of CPU, then `extra(run)` may act; returns the figures."""
    rest_pointer()
    r = Run(name, cmd)
    if not r.wait_first():
        return None
    sleep_until(r.first + SETTLE)
    a = Interval(r.p.pid)
    sleep_until(r.first + SETTLE + IDLE)
    b = Interval(r.p.pid)
    got = {"launch": r.launch_ms(), "rss": peak_rss_kb(r.p.pid)}
    if extra:
        got.update(extra(r) or {})
    rc = r.stop()
    period = r.period()
    if rc != 0 or period is None:
        fail(f"{name}: ended with {rc} or without its frame count; stderr: "
             + " | ".join(r.lines[-5:]))
        return None
    got["idle"] = a.per_frame(b, period)
    got["fps"] = 1 / period
    return got


# The frame-loop marks of the preloaded library: the main thread's CPU in each frame.
def frame_cpu_ms(path, t_from, t_to):
    try:
        with open(path) as f:
            marks = [(k, int(w), int(c)) for k, w, c in (line.split() for line in f)]
    except (FileNotFoundError, ValueError):
        return None
    # A painted frame ends with its present; one that paints nothing, at its sleep. (A frame over
    # its 16.7 ms does not sleep at all: the presents still part it from the next.)
    edges = [m for i, m in enumerate(marks)
             if m[0] == "p" or (m[0] == "d" and i > 0 and marks[i - 1][0] == "d")]
    lo, hi = t_from * 1e9, t_to * 1e9
    frames = [(b[2] - a[2]) / 1e6 for a, b in zip(edges, edges[1:]) if lo <= b[1] <= hi]
    return max(frames) if frames else None


def chain_run(size, data_template, timed):
    """The game screen with the prepared board: idle, then the throw and the chain's frames."""
    data = copy_of(data_template)
    marks = os.path.join(work, "frames-%d.txt" % time.monotonic_ns()) if timed else None
    env = {"LD_PRELOAD": SHIM, "BENCH_FRAME_TIMES": marks} if timed else None
    rest_pointer()
    r = Run("game chain %dx%d" % size,
            game_cmd(data, "Oyun_Ekrani", int((SETTLE + IDLE + AFTERMATH + 1.5) * 60)), env)
    if not r.wait_first():
        return None
    sleep_until(r.first + SETTLE)
    a = Interval(r.p.pid)
    sleep_until(r.first + SETTLE + IDLE)
    b = Interval(r.p.pid)
    c = d = None
    wid = r.window("Upmerge")
    if wid:
        x, y = size[0] // 2, int(size[1] * 700 / 1280)
        subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "mousedown",
                        "1"], check=True, timeout=10)
        time.sleep(0.06)
        subprocess.run(["xdotool", "mouseup", "1"], check=True, timeout=10)
        c = Interval(r.p.pid)
        # The game steps by the clock, so the chain lasts its frames at 60 a second in time,
        # whatever the window's own rate; the frames drawn in that time are counted below.
        sleep_until(c.t + chain_frames / 60)
        d = Interval(r.p.pid)
    rss = peak_rss_kb(r.p.pid)
    rc = r.finish()
    period = r.period()
    if rc != 0 or period is None or d is None:
        fail(r.name + ": ended with %s, no frame count or no chain; stderr: %s"
             % (rc, " | ".join(r.lines[-5:])))
        return None
    after = board_count(data)
    if after < 0 or after >= len(board["tags"]) + 1:
        fail(f"{r.name}: the throw set off no merge in the window ({after} blocks after)")
        return None
    got = {"idle": a.per_frame(b, period), "chain": c.per_frame(d, period), "rss": rss}
    if timed:
        # The score, the combo and the praise play on after the last block has settled.
        got["slowest"] = frame_cpu_ms(marks, c.t, c.t + AFTERMATH)
    return got


def tiles_run(size, timed):
    marks = os.path.join(work, "frames-%d.txt" % time.monotonic_ns()) if timed else None
    env = {"LD_PRELOAD": SHIM, "BENCH_FRAME_TIMES": marks} if timed else None
    rest_pointer()
    r = Run("35 tiles %dx%d" % size,
            [TILES, "--size", "%dx%d" % size, "--frames", str(int((SETTLE + IDLE + 1) * 60))], env)
    if not r.wait_first():
        return None
    sleep_until(r.first + SETTLE)
    a = Interval(r.p.pid)
    sleep_until(r.first + SETTLE + IDLE)
    b = Interval(r.p.pid)
    got = {"launch": r.launch_ms(), "rss": peak_rss_kb(r.p.pid)}
    rc = r.finish()
    period = r.period()
    if rc != 0 or period is None:
        fail(r.name + ": ended with %s; stderr: %s" % (rc, " | ".join(r.lines[-5:])))
        return None
    got["frame"] = a.per_frame(b, period)
    if timed:
        got["slowest"] = frame_cpu_ms(marks, a.t, b.t)
    return got


def first_pixel(wid, how):
    """ms from a key press or a click to the window's first changed pixel, or None."""
    cmd = [PROBE, "--window", wid, "--still", "250", "--timeout", "1500"]
    cmd += ["--key", how[1]] if how[0] == "key" else ["--click", str(how[1]), str(how[2])]
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=20)
    except subprocess.TimeoutExpired:
        return None
    if p.returncode != 0:
        print("side-by-side: first pixel %s: %s %s" % (how, p.stdout.strip(), p.stderr.strip()),
              file=sys.stderr)
        return None
    return float(p.stdout)


def latency_trials(wid, key, click, undo=None):
    keys, clicks = [], []
    for _ in range(trials):
        for kind, sink in (("key", keys), ("click", clicks)):
            ms = first_pixel(wid, ("key", key) if kind == "key" else ("click",) + click)
            sink.append(ms)
            if undo:
                undo()
    return {"key": keys, "click": clicks}


def close_pause():
    # The pause panel that a trial opened closes with its own key (P), not measured.
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", "p"], check=False, timeout=10)


def game_latency():
    rest_pointer()
    r = Run("game latency", game_cmd(copy_of(fresh_folder), "Oyun_Ekrani", 100000))
    if not r.wait_first():
        return None
    sleep_until(r.first + SETTLE)
    wid = r.window("Upmerge")
    got = latency_trials(wid, "p", pause_button, close_pause) if wid else None
    r.stop()
    return got


def floor_latency():
    rest_pointer()
    r = Run("idle loop latency", [IDLE_LOOP, "--size", "%dx%d" % SMALL])
    if not r.wait_first():
        return None
    sleep_until(r.first + 0.5)
    wid = r.window("idle_window")
    got = latency_trials(wid, "p", pause_button) if wid else None
    r.stop()
    return got


def ad_run():
    """The main screen, the free +100's ad started by a click: CPU while its countdown runs."""
    data = copy_of(main_folder)
    rest_pointer()
    r = Run("game ad", game_cmd(data, "Ana_Ekran", 100000))
    if not r.wait_first():
        return None
    sleep_until(r.first + 1.5)
    wid = r.window("Upmerge")
    if not wid:
        r.stop()
        return None
    x, y = ad_button
    subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y), "click", "1"],
                   check=True, timeout=10)
    rest_pointer()
    time.sleep(0.5)
    a = Interval(r.p.pid)
    time.sleep(IDLE)
    b = Interval(r.p.pid)
    # The ad lasts five seconds from the click; past them the reward is in the store.
    time.sleep(2.0)
    rc = r.stop()
    period = r.period()
    if rc != 0 or period is None:
        fail(f"game ad: ended with {rc}; stderr: " + " | ".join(r.lines[-5:]))
        return None
    if diamonds(data) != 600:
        fail("game ad: the click on the free +100 did not play the ad to its reward "
             f"(diamonds {diamonds(data)})")
        return None
    return {"ad": a.per_frame(b, period)}


# ---- the rounds ----
R = {}


def keep_figure(key, value):
    R.setdefault(key, []).append(value)


def pick(got, *path):
    for p in path:
        if got is None:
            return None
        got = got.get(p) if isinstance(got, dict) else None
    return got


t_start = time.monotonic()
for n in range(rounds):
    loop = idle_run("idle loop", [IDLE_LOOP, "--size", "%dx%d" % SMALL], "idle_window")
    main = idle_run("game main screen", game_cmd(copy_of(main_folder), "Ana_Ekran", 100000),
                    "Upmerge")
    silent = idle_run("game main screen, silent",
                      game_cmd(copy_of(silent_folder), "Ana_Ekran", 100000), "Upmerge")
    ad = ad_run()
    tiles_small = tiles_run(SMALL, False)
    chain_small = chain_run(SMALL, board_folders[SMALL], True)
    tiles_large = tiles_run(LARGE, True)
    chain_large = chain_run(LARGE, board_folders[LARGE], True)
    lat_floor = floor_latency()
    lat_game = game_latency()
    for key, value in (("loop", loop), ("main", main), ("silent", silent), ("ad", ad),
                       ("tiles_small", tiles_small), ("chain_small", chain_small),
                       ("tiles_large", tiles_large), ("chain_large", chain_large),
                       ("lat_floor", lat_floor), ("lat_game", lat_game)):
        keep_figure(key, value)
    print(f"round {n + 1}/{rounds} done, {time.monotonic() - t_start:.0f} s", file=sys.stderr)


def med(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def series(key, *path):
    return [pick(v, *path) for v in R.get(key, [])]


def round_medians(key, kind):
    return [med(v[kind]) if v else None for v in R.get(key, [])]


def all_trials(key, kind):
    return [ms for v in R.get(key, []) if v for ms in v[kind] if ms is not None]


def timeouts(key, kind):
    return sum(1 for v in R.get(key, []) if v for ms in v[kind] if ms is None)


def ms(v):
    return "%.3f" % v if v is not None else "-"


rows = []  # (figure, game, floor program, floor, ratio, note)


def row(title, g, floor_name, f, fmt="%.3f", note=""):
    gs = fmt % g if g is not None else "-"
    fs = fmt % f if f is not None else "-"
    ratio = "%.2fx" % (g / f) if g is not None and f else "-"
    if g is None:
        fail("no figure for " + title)
    rows.append((title, gs, floor_name, fs, ratio, note))


def split_note(key, path):
    parts = [(k, med(series(key, *path, k))) for k in ("main", "audio", "other")]
    return "main %s, audio %s, other %s" % tuple(ms(v) for _, v in parts)


floor_idle = med(series("loop", "idle", "total"))
for title, key, path in (("CPU ms a frame, main screen idle (450x800)", "main", ("idle",)),
                         ("  same, music and sound off", "silent", ("idle",)),
                         ("CPU ms a frame, full board idle (450x800)", "chain_small", ("idle",)),
                         ("CPU ms a frame, rewarded ad counting down", "ad", ("ad",))):
    row(title, med(series(key, *path, "total")), "idle loop", floor_idle,
        note=split_note(key, path))
row(f"CPU ms a frame, merge chain ({merges} merges), 450x800",
    med(series("chain_small", "chain", "total")), "35 tiles",
    med(series("tiles_small", "frame", "total")), note=split_note("chain_small", ("chain",)))
row(f"CPU ms a frame, merge chain ({merges} merges), 1080x1920",
    med(series("chain_large", "chain", "total")), "35 tiles",
    med(series("tiles_large", "frame", "total")), note=split_note("chain_large", ("chain",)))
row("chain's slowest frame, main thread ms, 1080x1920", med(series("chain_large", "slowest")),
    "35 tiles", med(series("tiles_large", "slowest")), "%.2f",
    f"{AFTERMATH:.0f} s from the throw; rounds: "
    + " ".join(ms(v) for v in series("chain_large", "slowest"))
    + "; at 450x800: " + ms(med(series("chain_small", "slowest"))))
for kind, title in (("key", "key P -> first changed pixel, ms"),
                    ("click", "click -> first changed pixel, ms")):
    g, f = all_trials("lat_game", kind), all_trials("lat_floor", kind)
    row(f"{title}, median", med(round_medians("lat_game", kind)), "idle loop",
        med(round_medians("lat_floor", kind)), "%.1f",
        f"{len(g)} trials, {timeouts('lat_game', kind)} timed out")
    row(f"{title}, max", max(g) if g else None, "idle loop", max(f) if f else None, "%.1f")
rss = {k: med(series(k, "rss")) for k in ("main", "chain_small", "loop", "tiles_small")}
mb = {k: v / 1024 if v else None for k, v in rss.items()}
row("peak RSS MB, window (main screen)", mb["main"], "idle loop", mb["loop"], "%.1f")
row("  same", mb["main"], "35 tiles", mb["tiles_small"], "%.1f")
row("peak RSS MB, window (full board, after the chain)", mb["chain_small"], "35 tiles",
    mb["tiles_small"], "%.1f")
launch = med(series("main", "launch"))
row("launch -> first painted frame ms, warm", launch, "idle loop", med(series("loop", "launch")),
    "%.0f", "rounds: " + " ".join("%.0f" % v for v in series("main", "launch") if v))
row("  same", launch, "35 tiles", med(series("tiles_small", "launch")), "%.0f")

print(f"side by side: {rounds} rounds, cpus {cpus}, SDL audio driver "
      f"{os.environ.get('SDL_AUDIODRIVER')}, software renderer, 60 fps; chain of {merges} "
      f"merges from a thrown {TAGS[first]} ({chain_frames} frames); {trials} keys and "
      f"{trials} clicks a round; {time.monotonic() - t_start:.0f} s")
print(f"game: {GAME}")
print("| figure (median of rounds) | game | floor program | floor | game/floor | notes |")
print("|---|---|---|---|---|---|")
for r in rows:
    print("| " + " | ".join(r) + " |")
print("frames a second (idle runs): game %s, idle loop %s" % (
    "%.1f" % med(series("main", "fps")) if med(series("main", "fps")) else "-",
    "%.1f" % med(series("loop", "fps")) if med(series("loop", "fps")) else "-"))
sys.stdout.flush()


# ---- the idle frame's profile ----
def report(data, tid=None):
    cmd = ["perf", "report", "-i", data, "--no-children", "--stdio", "-g", "none",
           "--sort", "comm,dso,symbol", "--percent-limit", "0.5"]
    if tid:
        cmd += ["--tid", str(tid), "--percentage", "relative"]
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=120).stdout
    lines = [re.sub(r"(\s+-)+\s*$", "", l)[:150] for l in out.splitlines()
             if l.strip() and not l.startswith("#")]
    return lines[:8]


PERF_HZ, PERF_S = 4999, 8
if profile:
    rest_pointer()
    r = Run("game profile", game_cmd(copy_of(main_folder), "Ana_Ekran", 100000))
    if r.wait_first():
        sleep_until(r.first + SETTLE)
        data = os.path.join(work, "idle.perf")
        p = subprocess.run(["perf", "record", "-F", str(PERF_HZ), "-g", "-p", str(r.p.pid), "-o",
                            data, "--", "sleep", str(PERF_S)], capture_output=True, text=True,
                           timeout=60)
        pid = r.p.pid
        r.stop()
        if p.returncode != 0 or not os.path.exists(data):
            fail("perf record: " + p.stderr.strip()[-300:])
        else:
            print(f"\nidle main screen (450x800), {PERF_S} s at {PERF_HZ} Hz: perf report "
                  "--no-children, whole process, top entries (comm, library, function)")
            print("\n".join("    " + l.strip() for l in report(data)))
            print("main thread only (its own samples = 100 %):")
            print("\n".join("    " + l.strip() for l in report(data, pid)))
            if keep:
                print("perf data: " + data)

if keep:
    print("data folders kept in " + work)
sys.exit(1 if failures else 0)
PY
