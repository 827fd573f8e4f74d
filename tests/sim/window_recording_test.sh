#!/usr/bin/env bash
# Records a game played in a real window under Xvfb with the mouse and the keyboard (throws into
# several columns, the back key's pause panel and its Resume, the close button), then replays the
# recording headless: it must reach the recorded final state, and a copy with one throw moved to
# another column must be caught by --check at a frame.
#   window_recording_test.sh UPMERGE_BINARY WORK_DIR
set -u
source "$(cd "$(dirname "$0")" && pwd)/../support/window_session.sh"
under_xvfb "$0" "$@"
BIN=$2
WORK=$3
REC="$WORK/game.jsonl"
start_window "window recording test" --data-dir "$WORK/data" --scene Oyun_Ekrani --seed 7 --record "$REC"
# The recording is flushed at every digest: the first one says the game runs.
for _ in $(seq 100); do
    grep -q '"digest"' "$REC" 2>/dev/null && break
    sleep 0.1
done
grep -q '"digest"' "$REC" || fail "no digest in the recording after 10 s"

# 450 x 800 points: column c at x 70 + 77.5c, the play area's middle at y 356.
throw() {
    xdotool mousemove --window "$WID" "$1" 356 mousedown 1
    xdotool mousemove --window "$WID" "$(($1 + 3))" 358
    xdotool mouseup 1
    sleep 0.4
}
throw 225
throw 225
throw 70
throw 380
# The back key held opens the pause panel; its Resume closes it.
xdotool windowfocus --sync "$WID" keydown Escape
sleep 0.3
xdotool keyup Escape
sleep 0.2
xdotool mousemove --window "$WID" 225 269 click 1
sleep 0.3
throw 147
throw 302

close_window || fail "cannot send the close request"
for _ in $(seq 100); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "the game did not close"
wait "$PID" || fail "the game exited with $?"

"$BIN" replay "$REC" --check >"$WORK/replayed.json" 2>"$WORK/replay.log" ||
    fail "the replay does not agree: $(cat "$WORK/replay.log")"
python3 - "$REC" "$WORK/replayed.json" <<'PY' || fail "the replay's final state is not the recorded one"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
kinds = [l.get("input") for l in lines]
assert kinds.count("press") >= 7 and ("key" in kinds), "the mouse and the key were recorded"
stop = lines[-1]
assert "stop" in stop, "the recording ends with the end of the process"
recorded = stop["state"]
assert len(recorded["board"]) >= 2, "the throws landed: %s" % recorded["board"]
assert recorded["panels"]["panelPause"] is False, "Resume closed the pause panel"
replayed = json.loads(open(sys.argv[2]).read())
assert replayed == recorded, "replayed %s\nrecorded %s" % (replayed, recorded)
PY

# The first throw moved to another column (its press and the moves of its drag, which would
# otherwise take the aim back): --check names the frame where the state first differs.
python3 - "$REC" "$WORK/changed.jsonl" <<'PY' || fail "cannot make the changed recording"
import json, sys
out = []
state = "before"
for line in open(sys.argv[1]):
    j = json.loads(line)
    kind = j.get("input")
    if state == "before" and kind == "press":
        state = "moving"
    if state == "moving" and kind in ("press", "move"):
        j["x"] = 380.0 if j["x"] < 300 else 70.0
    if state == "moving" and kind == "release":
        state = "done"
    out.append(json.dumps(j))
open(sys.argv[2], "w").write("\n".join(out) + "\n")
PY
"$BIN" replay "$WORK/changed.jsonl" --check >/dev/null 2>"$WORK/changed.log"
rc=$?
[ "$rc" -eq 1 ] || fail "the changed recording replayed with status $rc: $(cat "$WORK/changed.log")"
grep -Eq '^replay: frame [0-9]+ differs from the recording in: .*board' "$WORK/changed.log" ||
    fail "--check did not name the frame: $(cat "$WORK/changed.log")"
grep -q "X Error" "$WORK/log" && fail "X errors in the log"
echo "window recording test: passed ($(grep -m1 -o 'frame [0-9]* differs' "$WORK/changed.log"))"
exit 0
