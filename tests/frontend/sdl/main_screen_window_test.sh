#!/usr/bin/env bash
# Opens the game in a real window under Xvfb, as a player would: the main screen, its settings
# panel (music switched off and on again), the exit panel from the back key (Escape) closed with
# No, then Exit and Yes, which must close the window cleanly.
#   main_screen_window_test.sh UPMERGE_BINARY WORK_DIR [SHOTS_DIR]
# With SHOTS_DIR, the main screen, the settings panel and the exit panel are saved there as PNGs.
# Exits 0 when every step showed on screen and the game ended with status 0; the game's log is
# left in WORK_DIR/log.
set -u
source "$(cd "$(dirname "$0")" && pwd)/../../support/window_session.sh"
under_xvfb "$0" "$@"
BIN=$2
WORK=$3
SHOTS=${4:-}
start_window "main screen window test" --data-dir "$WORK/data"

is() {
    local r=$2 g=$3 b=$4
    case $1 in
        green) [ "$r" -le 90 ] && [ "$g" -ge 150 ] && [ "$b" -le 130 ] ;;
        red) [ "$r" -ge 190 ] && [ "$g" -le 110 ] && [ "$b" -le 90 ] ;;
        plate) [ "$r" -ge 30 ] && [ "$r" -le 46 ] && [ "$b" -ge 46 ] && [ "$b" -le 62 ] ;;
        dark) [ "$r" -le 30 ] && [ "$g" -le 30 ] && [ "$b" -le 40 ] ;;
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
shot() {
    [ -n "$SHOTS" ] || return 0
    sleep 0.3
    python3 "$XWIN" shot "$WID" 450 800 "$SHOTS/$1" || fail "cannot save $1"
}

# 450 x 800 points: canvas (x, y) at (225 + 0.625x, 400 - 0.625y).
waitFor 225 394 green "the main screen's Play button"
shot main.png
xdotool mousemove --window "$WID" 119 625 click 1          # Settings at canvas (-170, -360)
waitFor 178 306 plate "the settings panel opens on a click"
xdotool mousemove --window "$WID" 144 306 click 1          # the music switch: off
shot settings.png
xdotool mousemove --window "$WID" 144 306 click 1          # and on again
xdotool mousemove --window "$WID" 370 199 click 1          # the panel's close control
waitFor 178 375 green "the settings panel closes on its close control"

# The back key, held for a few frames as a finger would (the game tests it as held).
xdotool windowfocus --sync "$WID" keydown Escape
waitFor 88 450 red "the back key opens the exit panel"
xdotool keyup Escape
xdotool mousemove --window "$WID" 306 450 click 1          # No
waitFor 88 450 dark "No closes the exit panel"

xdotool mousemove --window "$WID" 331 625 click 1          # Exit at canvas (170, -360)
waitFor 88 450 red "the exit panel's Yes"
shot exit.png
xdotool mousemove --window "$WID" 144 450 click 1          # Yes
for _ in $(seq 100); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "the game did not quit on Yes"
wait "$PID"
rc=$?
[ "$rc" -eq 0 ] || fail "the game exited with $rc"
grep -q "window: closed after" "$WORK/log" || fail "the game did not run its last frame"
grep -q "X Error" "$WORK/log" && fail "X errors in the log"
echo "main screen window test: passed"
exit 0
