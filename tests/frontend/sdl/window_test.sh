#!/usr/bin/env bash
# Plays the demo scene in a real window under Xvfb: a click on the button, a drag of the tile, a
# resize to a wide window (its sides in the scene's background) and a click beside the canvas, then the close button.
#   window_test.sh UPMERGE_BINARY WORK_DIR
# Exits 0 when every step showed on screen and the game closed cleanly; the game's log is left
# in WORK_DIR/log.
set -u
source "$(cd "$(dirname "$0")" && pwd)/../../support/window_session.sh"
under_xvfb "$0" "$@"
BIN=$2
WORK=$3
start_window "window test" --scene demo --data-dir "$WORK/data"

# Colours by kind: the demo's background, the magenta tile, the orange tile.
is() {
    local r=$2 g=$3 b=$4
    case $1 in
        background) [ "$r" -ge 15 ] && [ "$r" -le 21 ] && [ "$b" -ge 20 ] && [ "$b" -le 26 ] ;;
        magenta) [ "$r" -ge 200 ] && [ "$g" -le 130 ] && [ "$b" -ge 200 ] ;;
        orange) [ "$r" -ge 200 ] && [ "$g" -ge 60 ] && [ "$g" -le 150 ] && [ "$b" -le 60 ] ;;
    esac
}
waitFor() {  # X Y KIND WHAT
    local c=
    for _ in $(seq 100); do
        c=$(pixel "$1" "$2") && is "$3" $c && return 0
        sleep 0.1
    done
    fail "$4: pixel ($1, $2) is '$c', not $3"
}

# 450 x 800 points: the canvas at 0.625 pixels a unit, canvas (x, y) at (225 + 0.625x, 400 - 0.625y).
waitFor 10 10 background "the first frame"
waitFor 205 728 background "the hidden tile is not drawn"
xdotool mousemove --window "$WID" 319 606 click 1          # the button at canvas (150, -330)
waitFor 205 728 magenta "a click on the button shows the hidden tile"

xdotool mousemove --window "$WID" 225 337 mousedown 1      # the pad, under the tile at (0, 100)
for x in 250 280 310 330; do xdotool mousemove --window "$WID" "$x" 337; done
waitFor 330 310 orange "a drag on the pad moves the tile with the pointer"
xdotool mouseup 1

xdotool windowsize "$WID" 1000 800                         # wide: 275 on each side
waitFor 100 400 background "a wide window's sides take the scene's background"
waitFor 480 728 magenta "the canvas sits in the middle"
xdotool mousemove --window "$WID" 594 606 click 1          # the button, 275 further right
waitFor 480 728 background "a click through the letterbox reaches the button"

close_window || fail "cannot send the close request"
for _ in $(seq 100); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "the game did not close on the close button"
wait "$PID"
rc=$?
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
grep -q "window: closed after" "$WORK/log" || fail "the game did not run its last frame"
grep -q "X Error" "$WORK/log" && fail "X errors in the log"
echo "window test: passed"
exit 0
