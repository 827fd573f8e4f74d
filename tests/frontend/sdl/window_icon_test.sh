#!/usr/bin/env bash
# The window's icon under Xvfb is the launcher's: its _NET_WM_ICON holds the 64-pixel icon the
# test drew with the launcher icon's own code, pixel for pixel.
#   window_icon_test.sh UPMERGE_BINARY WORK_DIR   (WORK_DIR/expected: "64, 64, ARGB, ...")
set -u
source "$(cd "$(dirname "$0")" && pwd)/../../support/window_session.sh"
under_xvfb "$0" "$@"
BIN=$2
WORK=$3
start_window "window icon test" --scene demo --data-dir "$WORK/data"
got=
for _ in $(seq 100); do
    # Every value in a row, not xprop's picture of the icon.
    got=$(xprop -id "$WID" -notype -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON 2>/dev/null |
        sed -n 's/^_NET_WM_ICON = //p')
    [ -n "$got" ] && break
    sleep 0.1
done
[ -n "$got" ] || fail "the window has no icon"
[ "$got" = "$(cat "$WORK/expected")" ] || fail "the window's icon is not the launcher's: ${got:0:60}..."
close_window
wait "$PID"
echo "window icon test: passed"
