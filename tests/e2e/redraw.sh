#!/usr/bin/env bash
# Under a window manager (openbox) the game repaints its window whenever it
# comes back: uncovered after another window lay over it, or restored after
# being minimised, it shows the table at once, although the table has not
# changed since it was last presented.
set -euo pipefail
program=$1
source_dir=$2
table_expect=$3
here=$(dirname "$0")
. "$here/lib.bash"
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
shots=$(mktemp -d)
trap 'kill "${COVER_PID:-}" "${WM_PID:-}" 2>/dev/null || true; stop_display; rm -rf "$shots"' EXIT

fresh_home
start_display 1024x768x24
openbox --sm-disable >/dev/null 2>&1 &
WM_PID=$!
sleep 1
first_second=$(date +%s)
start_program "$program"
wait_for_output "@[" 20
last_second=$(date +%s)
focus_window
# The pointer to screen pixel (50, 60).
xdotool mousemove --window "$window" 202 242
"$table_expect" "$source_dir/assets" "$first_second" "$last_second" 50 60 "$shots" >/dev/null

# What the window shows on the display (no backing store: a covered part
# is what covers it), and the expected table it equals.
photo() {
  import -window "$window" "$shots/window.png"
  matching_table "$shots/window.png" "$shots"
}
# The table must be shown before anything else is checked.
for _ in $(seq 50); do
  [ -n "$(photo)" ] && break
  sleep 0.2
done
[ -n "$(photo)" ] || fail "the window never showed the table"
# A second idle: the table is no longer being presented anew every frame.
sleep 1

# Repainted well within the second after which an unchanged picture is
# presented anyway.
check_shown() {
  local kept="${TMPDIR:-/tmp}/pegwick-redraw-${1// /-}.png"
  sleep 0.2
  [ -n "$(photo)" ] || {
    cp "$shots/window.png" "$kept"
    fail "after $1 the window equals no expected table (photo in $kept)"
  }
}

# Xvfb here now and then refuses a connection made while another is being
# made (the search's own): a cover that could not connect is started again.
xlogo -geometry 1024x768+0+0 2>/dev/null &
COVER_PID=$!
for _ in $(seq 50); do
  xdotool search --name '^xlogo$' >/dev/null 2>&1 && break
  if ! kill -0 "$COVER_PID" 2>/dev/null; then
    xlogo -geometry 1024x768+0+0 2>/dev/null &
    COVER_PID=$!
  fi
  sleep 0.1
done
sleep 0.5
[ -z "$(photo)" ] || fail "the covering window did not cover the game"
kill "$COVER_PID"
wait "$COVER_PID" 2>/dev/null || true
COVER_PID=
check_shown "being uncovered"

xdotool windowminimize --sync "$window"
sleep 0.5
xdotool windowactivate --sync "$window"
check_shown "being restored"

stop_program
echo "redraw: ok"
