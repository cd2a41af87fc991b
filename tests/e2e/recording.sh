#!/usr/bin/env bash
# F10 right after start-up saves a 128 x 128 PNG screenshot and F9 about two
# seconds later a looping 256 x 256 GIF of every frame played so far (60 a
# second), both into the per-user folder, which starts empty.
set -euo pipefail
program=$1
here=$(dirname "$0")
. "$here/lib.bash"
# A failed check leaves the program running: end it with the display.
trap '[ -n "${PROGRAM_PID:-}" ] && kill "$PROGRAM_PID" 2>/dev/null; stop_display' EXIT

fresh_home
start_display
start_program "$program"
wait_for_output "resize event: scale: " 20
started=$(date +%s.%N)

focus_window

# F10 once a frame has been captured: the first frames follow within moments.
sleep 0.5
xdotool key F10
wait_for_output "saved screenshot to: " 10
sleep 2
xdotool key F9
wait_for_output "created gif" 10
pressed=$(date +%s.%N)
# The recording is complete when the next frame is drawn; SIGTERM waits for
# the pass in progress.
sleep 0.5
stop_program
PROGRAM_PID=

folder="$HOME/.local/share/brindle/pegwick"
mapfile -t shots < <(find "$folder/screenshots" -type f)
mapfile -t videos < <(find "$folder/video" -type f)
[ ${#shots[@]} -eq 1 ] || fail "screenshots: ${shots[*]:-none}"
[ ${#videos[@]} -eq 1 ] || fail "recordings: ${videos[*]:-none}"
[[ ${shots[0]} =~ /screenshots/screenshot-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}\.png$ ]] ||
  fail "screenshot named ${shots[0]}"
[[ ${videos[0]} =~ /video/video-[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}\.gif$ ]] ||
  fail "recording named ${videos[0]}"
grep -qF "saved screenshot to: ${folder}//screenshots/" "$OUT" || fail "no screenshot line naming the file"
! grep -q "unable to" "$OUT" || fail "a failure was reported: $(grep "unable to" "$OUT")"

png=$(identify -format '%m %w %h\n' "${shots[0]}")
[ "$png" = "PNG 128 128" ] || fail "screenshot is '$png', not a 128 x 128 PNG"

# One line per frame: format, canvas size, delay in hundredths of a second.
frames=$(identify -format '%m %Wx%H %T\n' "${videos[0]}")
count=$(wc -l <<<"$frames")
odd=$(grep -vx 'GIF 256x256 2' <<<"$frames" | head -n3 || true)
[ -z "$odd" ] || fail "frames not 256x256 GIF with delay 2: $odd"
first=$(identify -format '%wx%h\n' "${videos[0]}[0]")
[ "$first" = "256x256" ] || fail "the first frame is $first, not the whole canvas"
loops=$(identify -verbose "${videos[0]}[0]" | sed -n 's/^ *Iterations: *//p')
[ "$loops" = "0" ] || fail "the GIF loops '$loops' times, not forever"

# About 60 frames a second from start-up to F9: about 120 for the 2 s
# between the keys plus the time to start. A loaded machine draws fewer.
read -r elapsed low high < <(awk -v a="$started" -v b="$pressed" \
  'BEGIN { e = b - a; printf "%.2f %d %d\n", e, e * 60 * 0.6, (e + 1) * 60 }')
[ "$count" -ge 90 ] && [ "$count" -ge "$low" ] && [ "$count" -le "$high" ] ||
  fail "$count frames in ${elapsed} s (expected ${low} to ${high})"
echo "recording: ok ($count frames in ${elapsed} s)"
