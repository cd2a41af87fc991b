#!/usr/bin/env bash
# The real game under Xvfb with an empty per-user folder: one hand at start,
# the table on screen at 4x exactly as the draw callback draws it, new hands
# while the left button is held and none for the other buttons, status 0 on
# SIGTERM.
set -euo pipefail
program=$1
source_dir=$2
table_expect=$3
here=$(dirname "$0")
. "$here/lib.bash"
shots=$(mktemp -d)
trap 'stop_display; rm -rf "$shots"' EXIT

background="srgb(5,5,10)"
ranks_lines() { grep -c '^@\[' "$OUT" || true; }

fresh_home
start_display 1024x768x24
first_second=$(date +%s)
start_program "$program"
wait_for_output "@[" 20
last_second=$(date +%s)
sleep 0.5
[ "$(ranks_lines)" -eq 1 ] || { cat "$OUT" >&2; fail "expected one ranks line at start"; }

window=$(xdotool search --name '^pegwick$' | head -n1)
[ -n "$window" ] || fail "no window titled pegwick"
# Wider than the picture by 88 pixels: still scale 4, with a band of
# background on either side. No window manager runs, so the size is as asked.
xdotool windowsize "$window" 600 512
wait_for_output "resize event: scale: 4.0: 512 x 512 ( 128 x 128 )" 10
# The pointer to screen pixel (50, 60): window x 44 + 4 * 50 + 2, y 4 * 60 + 2.
xdotool mousemove --window "$window" 246 242

take_window_shot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  WINDOW_WIDTH=$WIDTH WINDOW_HEIGHT=$HEIGHT
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shots/window.png"
}
pixel() { convert "$shots/window.png" -format "%[pixel:p{$1,$2}]" info:; }

# The pictures the first deal can show: the program seeds its shuffle from
# the clock's second at start.
"$table_expect" "$source_dir/assets" "$first_second" "$last_second" 50 60 "$shots" >/dev/null

matching=""
for _ in $(seq 50); do
  take_window_shot
  if [ "$WINDOW_WIDTH" = 600 ] && [ "$WINDOW_HEIGHT" = 512 ] && [ "$(pixel 599 511)" = "$background" ]; then
    convert "$shots/window.png" -crop 512x512+44+0 +repage "$shots/picture.png"
    matching=$(matching_table "$shots/picture.png" "$shots")
    [ -n "$matching" ] && break
  fi
  sleep 0.2
done
[ -n "$matching" ] || {
  cp "$shots/window.png" "${TMPDIR:-/tmp}/pegwick-table-window.png"
  fail "the window's picture equals no expected table (window in ${TMPDIR:-/tmp}/pegwick-table-window.png)"
}
# Only background beside the picture.
for band in 44x512+0+0 44x512+556+0; do
  colours=$(convert "$shots/window.png" -crop "$band" +repage -format %c histogram:info:- | tr -s ' ')
  [ "$(echo "$colours" | wc -l)" -eq 1 ] && [[ $colours == *"(5,5,10)"* ]] || fail "band $band is not all background: $colours"
done

# About a second of the held left button deals about five hands (one at
# once, the timer being long past the hold-off, then one every 13 updates).
before=$(ranks_lines)
xdotool mousedown --window "$window" 1
sleep 1
xdotool mouseup --window "$window" 1
sleep 0.3
added=$(($(ranks_lines) - before))
[ "$added" -ge 3 ] && [ "$added" -le 7 ] || fail "holding the left button for a second dealt $added hands"

# Right and middle clicks, fast and slow, deal nothing.
before=$(ranks_lines)
xdotool click --window "$window" --repeat 10 --delay 30 3
xdotool click --window "$window" --repeat 5 --delay 300 2
sleep 0.3
[ "$(ranks_lines)" -eq "$before" ] || fail "right or middle clicks dealt"

kill -0 "$PROGRAM_PID" || fail "the program stopped on its own"
stop_program
! grep -q "unhandled exception" "$ERR" || { cat "$ERR" >&2; fail "fatal report"; }
echo "table: ok"
