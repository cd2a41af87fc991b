#!/usr/bin/env bash
# The input example asks a few physical keys by name and writes "key <name>"
# for each press: taps count once each, a key held through the keyboard's
# automatic repeats counts once, and keys it does not ask for write nothing.
set -euo pipefail
example=${5:-}
here=$(dirname "$0")
. "$here/lib.bash"
if [ -z "$example" ]; then
  echo "raw_keys: skipped, the examples are not built"
  exit 77
fi
trap 'stop_display' EXIT

start_example_window input "$example"
sleep 0.5

for key in space F3 Tab F3; do
  xdotool keydown --delay 0 "$key" keyup --delay 0 "$key"
  sleep 0.1
done
xdotool keydown Tab
sleep 1.2  # long enough for the keyboard to repeat
xdotool keyup Tab
xdotool keydown --delay 0 m keyup --delay 0 m
sleep 0.5
stop_program
PROGRAM_PID=

keys=$(grep '^key ' "$OUT" | tr -d '\r' | paste -sd,)
[ "$keys" = "key Space,key F3,key Tab,key F3,key Tab" ] || fail "key lines: '$keys'"
echo "raw_keys: ok ($keys)"
