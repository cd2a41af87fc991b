#!/usr/bin/env bash
# A session recorded from a real window replays to the same end: the
# tile-map example is steered with the arrow keys under Xvfb while its input
# goes into a session file, then the file is replayed headless and unpaced
# with a GIF at the end. Both runs must leave the walker in the same cell.
# A session cut short is refused with a line naming it and status 1.
set -euo pipefail
example=${4:-}
here=$(dirname "$0")
. "$here/lib.bash"
if [ -z "$example" ]; then
  echo "tilemap_replay: skipped, the examples are not built"
  exit 77
fi
trap 'stop_display' EXIT

work=$(mktemp -d)
start_example_window tilemap "$example" --record "$work/walk.session"
wait_for_output "recording input to: $work/walk.session" 5
sleep 0.3
for keys in "Right 1.2" "Down 0.6" "Right 0.8" "Up 0.4" "Left 0.5"; do
  set -- $keys
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
done
sleep 0.3
stop_program
PROGRAM_PID=
grep -q "^saved input session: $work/walk.session (" "$OUT" || fail "no session saved: $(cat "$OUT")"
live=$(grep '^tilemap: walker in cell ' "$OUT" | tr -d '\r')
[ -n "$live" ] || fail "no walker line: $(cat "$OUT")"
# The arrows as keys (Right is scancode 79) and as the buttons they drive (Right is 3).
grep -q '^[0-9]* key 79 1$' "$work/walk.session" || fail "no Right key in the session"
grep -q '^[0-9]* button 0 3 1$' "$work/walk.session" || fail "no Right button in the session"

replayed_out=$(SDL_VIDEODRIVER=dummy "$example" --replay "$work/walk.session" --gif "$work/walk.gif" 2>/dev/null | tr -d '\r')
replayed=$(grep '^tilemap: walker in cell ' <<<"$replayed_out")
[ "$replayed" = "$live" ] || fail "replay ended with '$replayed', the run with '$live'"
grep -q "^saved recording to: $work/walk.gif$" <<<"$replayed_out" || fail "no GIF saved: $replayed_out"
[ "$(head -c 6 "$work/walk.gif")" = "GIF89a" ] || fail "walk.gif is not a GIF"

head -c 100 "$work/walk.session" >"$work/cut.session"
status=0
cut_out=$(SDL_VIDEODRIVER=dummy "$example" --replay "$work/cut.session" --gif "$work/cut.gif" 2>/dev/null | tr -d '\r') || status=$?
[ "$status" -eq 1 ] || fail "a cut session ended with status $status"
grep -q "^cannot replay input session: $work/cut.session: truncated$" <<<"$cut_out" || fail "no refusal line: $cut_out"
[ ! -e "$work/cut.gif" ] || fail "a GIF from a refused session"
rm -rf "$work"
echo "tilemap_replay: ok ($live)"
