#!/usr/bin/env bash
# The idle, focused game under Xvfb (no vertical sync there) uses a few
# hundredths of a core: the loop sleeps until its next update instead of
# polling, and an unchanged table is not presented again; it still draws
# and records 60 frames a second. (bench/idle_cpu.sh measures about 2 %,
# against about 10 % for a window presenting every frame.)
set -euo pipefail
program=$1
here=$(dirname "$0")
. "$here/lib.bash"
trap 'stop_display' EXIT

fresh_home
start_display
start_program "$program"
wait_for_output "@[" 20
focus_window
sleep 1

# Processor time (user + system, in clock ticks) over 3 s of wall time.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$PROGRAM_PID/stat"; }
hz=$(getconf CLK_TCK)
before=$(cpu_ticks)
sleep 3
after=$(cpu_ticks)
share=$(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.3f", t / hz / 3 }')
awk -v s="$share" 'BEGIN { exit !(s < 0.05) }' || fail "the idle game used $share of a core"

# Still 60 frames a second: F9 after those seconds saves about 4 s of frames.
xdotool key --window "$window" F9
wait_for_output "created gif" 10
sleep 0.5
stop_program
frames=$(identify -format '%T\n' "$HOME"/.local/share/brindle/pegwick/video/*.gif | wc -l)
[ "$frames" -ge 180 ] || fail "only $frames frames recorded in about 4 s"
echo "idle_cpu: ok ($share of a core, $frames frames)"
