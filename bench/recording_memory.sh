#!/usr/bin/env bash
# Peak resident memory of the game once its recording ring is full (31 s at
# 60 frames a second: 1800 frames of 128 x 128, 29,491,200 bytes), beside
# tools/bare_window, which opens the same window, renderer and texture with
# SDL alone. Both run at once on one private Xvfb display, so the video
# driver's share is the same in each; the difference is the framework's.
# $1: the build folder (default build); $2: seconds to run (default 31).
set -euo pipefail
build=${1:-build}
seconds=${2:-31}
here=$(dirname "$0")
. "$here/../tests/e2e/lib.bash"
work=$(mktemp -d)
trap 'stop_display; rm -rf "$work"' EXIT

start_display

# Runs "$@" under /usr/bin/time -v with a fresh per-user folder; leaves the
# time process's id in $timer.
launch() {
  local name=$1
  shift
  mkdir -p "$work/$name-home"
  HOME="$work/$name-home" /usr/bin/time -v -o "$work/$name.time" "$@" >"$work/$name.out" 2>&1 &
  timer=$!
}

launch game "$build/pegwick"
game_timer=$timer
launch bare "$build/bare_window"
bare_timer=$timer
sleep "$seconds"
# Saving the full ring is part of the peak: F9, then wait for the trailer.
window=$(xdotool search --name '^pegwick$' | head -n1)
xdotool windowfocus --sync "$window" key F9
for _ in $(seq 300); do
  gif=$(find "$work/game-home" -name '*.gif' | head -n1)
  [ -n "$gif" ] && [ "$(tail -c1 "$gif" | od -An -tx1 | tr -d ' ')" = 3b ] && break
  sleep 0.1
done
[ -n "$gif" ] || { echo "FAIL: no recording saved"; cat "$work/game.out"; exit 1; }
for t in $game_timer $bare_timer; do
  child=$(pgrep -P "$t")
  kill -TERM "$child"
done
wait $game_timer $bare_timer || true

peak() { sed -n 's/^\tMaximum resident set size (kbytes): //p' "$work/$1.time"; }
game=$(peak game)
bare=$(peak bare)
ring=$((1800 * 128 * 128 / 1024))
allowed=$((bare + ring + 16 * 1024))
echo "peak resident memory: game ${game} kB, bare SDL ${bare} kB, difference $((game - bare)) kB"
echo "frames in the recording: $(identify -format '%T\n' "$gif" | wc -l)"
echo "ring ${ring} kB; allowed at most ${allowed} kB for the game"
[ "$game" -le "$allowed" ] || { echo "FAIL: the game exceeds the bare program by more than the ring and 16 MB"; exit 1; }
