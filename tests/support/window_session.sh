# Sourced by the tests that play the game in a real window under Xvfb. With BIN and WORK set:
#   start_window "test name" ARGS...  runs "$BIN" ARGS... in the background (output and log in
#                                     WORK), sets PID, and waits for its window: WID
#   fail "reason"                     stops the game and ends the test with the reason
#   pixel X Y / close_window           one pixel of the window as "R G B" / its close button
# and, before BIN and WORK: under_xvfb "$0" "$@" runs the calling script again inside an Xvfb of
# its own (with --inner first), unless it is already there.
XWIN="$(cd "$(dirname "${BASH_SOURCE[0]}")/../frontend/sdl" && pwd)/xwin.py"

under_xvfb() {
    local script=$1
    shift
    [ "${1:-}" = "--inner" ] && return 0
    # One X server at a time: two xvfb-run -a started together can pick the same display.
    exec flock "${TMPDIR:-/tmp}/upmerge-xvfb.lock" \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$script" --inner "$@"
}

fail() {
    echo "$WINDOW_TEST: $*" >&2
    kill "$PID" 2>/dev/null
    exit 1
}

start_window() {
    WINDOW_TEST=$1
    shift
    mkdir -p "$WORK/data"
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
    "$BIN" "$@" >"$WORK/stdout" 2>"$WORK/log" &
    PID=$!
    # Waiting for the window is bounded: 100 tries a tenth of a second apart.
    WID=
    for _ in $(seq 100); do
        WID=$(xdotool search --name '^Upmerge$' 2>/dev/null | head -1)
        [ -n "$WID" ] && break
        kill -0 "$PID" 2>/dev/null || fail "the game exited before its window showed"
        sleep 0.1
    done
    [ -n "$WID" ] || fail "no window appeared"
}

pixel() { python3 "$XWIN" pixel "$WID" "$1" "$2" 2>/dev/null; }
close_window() { python3 "$XWIN" close "$WID"; }
