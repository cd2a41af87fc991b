#!/usr/bin/env bash
# Taps shorter than an update still count: the input example writes
# "pressed A" for every press of A, and Z, bound to A in its key map, tapped
# (down and straight up again) a number of times gives that many lines.
set -euo pipefail
example=${5:-}
here=$(dirname "$0")
. "$here/lib.bash"
if [ -z "$example" ]; then
  echo "quick_taps: skipped, the examples are not built"
  exit 77
fi
trap 'stop_display' EXIT

start_example_window input "$example"
sleep 0.5

taps=12
for _ in $(seq "$taps"); do
  xdotool keydown --delay 0 z keyup --delay 0 z
  sleep 0.1  # apart by several updates, or two taps would make one press
done
sleep 0.5
stop_program
PROGRAM_PID=

presses=$(grep -c $'^pressed A\r$' "$OUT" || true)
others=$(grep -v $'^pressed A\r$' "$OUT" | grep -c '^pressed' || true)
[ "$presses" -eq "$taps" ] || fail "$presses presses of A seen for $taps taps"
[ "$others" -eq 0 ] || fail "other buttons pressed: $(grep '^pressed' "$OUT" | sort | uniq -c)"
echo "quick_taps: ok ($taps taps, $presses presses)"
