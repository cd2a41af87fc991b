#!/usr/bin/env bash
# Processor share of the idle, focused game under Xvfb over 10 s, beside
# tools/bare_window presenting the same unchanged picture every frame, both
# running at once on one private display; then the game's share while the
# left button is held (a new hand every 13 updates). Not a test: it prints
# the figures. An older build of the game can be measured the same way.
#   idle_cpu.sh [pegwick (default build/pegwick)] [bare_window (default build/bare_window)] [seconds (default 10)]
set -euo pipefail
game_program=${1:-build/pegwick}
bare_program=${2:-build/bare_window}
seconds=${3:-10}
here=$(dirname "$0")
. "$here/../tests/e2e/lib.bash"
work=$(mktemp -d)
pids=()
# The programs end while their display is still there to end on.
finish() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null || true
  done
  stop_display
  rm -rf "$work"
}
trap finish EXIT

start_display 1280x1024x24
hz=$(getconf CLK_TCK)

# Starts "$@" with a per-user folder of its own; its id goes in $launched.
launch() {
  local name=$1
  shift
  mkdir -p "$work/$name-home"
  HOME="$work/$name-home" "$@" >"$work/$name.out" 2>&1 &
  launched=$!
  pids+=("$launched")
}

# The window of process $1 titled $2.
window_of() {
  local w
  for _ in $(seq 200); do
    w=$(xdotool search --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
  echo "no window titled $2" >&2
  exit 1
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The share of a core each of the process ids used over $seconds.
shares() {
  local before=() after=() i
  for i in "$@"; do before+=("$(cpu_ticks "$i")"); done
  sleep "$seconds"
  for i in "$@"; do after+=("$(cpu_ticks "$i")"); done
  for i in "${!before[@]}"; do
    awk -v t=$((after[i] - before[i])) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f %%\n", 100 * t / hz / s }'
  done
}

launch game "$game_program"
game=$launched
launch bare "$bare_program" --unchanged
bare=$launched
game_window=$(window_of "$game" '^pegwick$')
window_of "$bare" '^bare_window$' >/dev/null
sleep 2
xdotool windowfocus --sync "$game_window"
sleep 1

mapfile -t idle < <(shares "$game" "$bare")
echo "idle, focused, over $seconds s: pegwick ${idle[0]} of a core; bare SDL window presenting an unchanged picture ${idle[1]}"

# The pointer over the table, the left button held.
xdotool mousemove --window "$game_window" 256 256 mousedown --window "$game_window" 1
dealt=$(grep -c '^@\[' "$work/game.out" || true)
mapfile -t held < <(shares "$game")
xdotool mouseup --window "$game_window" 1
dealt=$(($(grep -c '^@\[' "$work/game.out" || true) - dealt))
echo "left button held, over $seconds s: pegwick ${held[0]} of a core ($dealt hands dealt)"
