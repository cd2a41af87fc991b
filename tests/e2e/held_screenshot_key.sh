#!/usr/bin/env bash
# F10 held down for 2 s, with the display's key auto-repeat on, saves one
# screenshot: the repeats the keyboard sends while a key is held do not run
# a built-in key again.
set -euo pipefail
program=$1
here=$(dirname "$0")
. "$here/lib.bash"
trap 'stop_display' EXIT

fresh_home
start_display
# Xvfb's repeats start after 660 ms, 25 a second: over 30 while F10 is held.
# Check that they start well within the 2 s and come often.
xset r on
settings=$(xset q)
grep -q 'auto repeat: *on' <<<"$settings" || fail "auto-repeat is off: $settings"
read -r delay rate < <(sed -n 's/.*auto repeat delay: *\([0-9]*\) *repeat rate: *\([0-9]*\).*/\1 \2/p' <<<"$settings")
[ "${delay:-9999}" -le 1000 ] && [ "${rate:-0}" -ge 10 ] || fail "auto-repeat delay '$delay' ms, rate '$rate' a second"

start_program "$program"
wait_for_output "resize event: scale: " 20
focus_window
sleep 0.5  # a frame to save
xdotool keydown F10
sleep 2
xdotool keyup F10
sleep 0.5
stop_program
PROGRAM_PID=

folder="$HOME/.local/share/brindle/pegwick/screenshots"
mapfile -t shots < <(find "$folder" -type f 2>/dev/null)
lines=$(grep -c "saved screenshot to: " "$OUT" || true)
[ ${#shots[@]} -eq 1 ] || fail "${#shots[@]} screenshots for one held press: ${shots[*]:-none}"
[ "$lines" -eq 1 ] || fail "$lines screenshot lines for one held press"
echo "held_screenshot_key: ok (one screenshot; repeats after $delay ms, $rate a second)"
