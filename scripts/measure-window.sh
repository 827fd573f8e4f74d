#!/usr/bin/env bash
# Measures the window and the headless runner as a player's machine would see them:
#  - start-up: from launching `upmerge` to its first presented frame in a window under Xvfb
#    (the game logs the wall-clock time of that frame; we note the time just before launching);
#  - peak resident memory of the window (game screen, 300 frames) and of a headless run that
#    plays frames and takes a snapshot, from /usr/bin/time -v.
# Usage: scripts/measure-window.sh [BUILD_DIR] [RUNS]   (a Release build: cmake -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
BUILD=${1:-build/release}
RUNS=${2:-5}
BIN="$BUILD/upmerge"
[ -x "$BIN" ] || { echo "measure-window: no $BIN (build it first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "measure-window: needs xvfb-run (scripts/setup)" >&2; exit 2; }
BIN=$(realpath "$BIN")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} MESA_SHADER_CACHE_DISABLE=true

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
peak() { awk '/Maximum resident set size/ {print $NF}' "$1"; }

# Inside one Xvfb, so its own start-up is not counted.
cat >"$WORK/inner.sh" <<INNER
set -eu
for i in \$(seq $RUNS); do
    rm -rf "$WORK/data"
    start=\$(date +%s%3N)
    /usr/bin/time -v -o "$WORK/time.\$i" "$BIN" --scene "\${1}" --data-dir "$WORK/data" --frames 300 \
        2>"$WORK/log.\$i" >/dev/null
    first=\$(sed -n 's/.*first frame presented at unix ms \([0-9]*\).*/\1/p' "$WORK/log.\$i")
    echo \$(( first - start )) >>"$WORK/startup"
    awk '/Maximum resident set size/ {print \$NF}' "$WORK/time.\$i" >>"$WORK/rss"
done
INNER

for scene in Oyun_Ekrani demo; do
    rm -f "$WORK/startup" "$WORK/rss"
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$WORK/inner.sh" "$scene"
    renderer=$(sed -n 's/^window: \(.*\) renderer.*/\1/p' "$WORK/log.1")
    echo "window ($scene, $renderer renderer, $RUNS runs): start-up to first frame median" \
         "$(median <"$WORK/startup") ms (runs: $(tr '\n' ' ' <"$WORK/startup")), peak RSS median" \
         "$(( $(median <"$WORK/rss") / 1024 )) MB"
done

# Headless: the game screen, 600 frames with a throw, and a snapshot.
{
    echo '{"cmd":"frames","n":60}'
    echo '{"cmd":"press","x":360,"y":700}'
    echo '{"cmd":"frames","n":20}'
    echo '{"cmd":"release"}'
    echo '{"cmd":"frames","n":520}'
    echo "{\"cmd\":\"snapshot\",\"path\":\"$WORK/shot.png\"}"
} >"$WORK/script.jsonl"
rm -f "$WORK/rss"
for i in $(seq "$RUNS"); do
    rm -rf "$WORK/data"
    SDL_VIDEODRIVER=dummy /usr/bin/time -v -o "$WORK/htime" "$BIN" --headless --scene Oyun_Ekrani \
        --data-dir "$WORK/data" --script "$WORK/script.jsonl" >/dev/null
    peak "$WORK/htime" >>"$WORK/rss"
done
echo "headless (game screen, 600 frames and a snapshot): peak RSS median $(( $(median <"$WORK/rss") / 1024 )) MB"
