#!/usr/bin/env bash
# The Windows zip under wine and Xvfb, unpacked into a folder with non-ASCII
# characters and started by a Windows user whose name has them too, with an
# empty per-user folder: one ranks line, the table at 4x, hands dealt while
# the left button is held, F10 and F9 files in the Windows write folder,
# Ctrl+Q ending it with status 0. A write folder that cannot be made, or a
# plain file where its screenshots folder belongs, gives the Linux lines and
# the game goes on. Without its sprite sheet it ends with the load error and
# status 1.
#   zip.sh <zip> <source folder> <table_expect (a native build's)>
set -euo pipefail
zip=$(realpath "$1")
source_dir=$2
table_expect=$3
. "$source_dir/tests/e2e/lib.bash"
eval "$("$source_dir/scripts/wine-prefix.sh" "Zoë Ünï")"

place=$(mktemp -d)
trap 'stop_display; rm -rf "$place"' EXIT
folder="$place/jeux Ünïcode ☃"
mkdir -p "$folder"
(cd "$folder" && unzip -q "$zip")
game=$(find "$folder" -maxdepth 2 -name pegwick.exe)
# %APPDATA% of the prefix's user, in both forms (cmd would print it in the
# console's code page).
app_data="$WINEPREFIX/drive_c/users/$USER/AppData/Roaming"
write_unix="$app_data/brindle/pegwick"
write_windows="C:\\users\\$USER\\AppData\\Roaming\\brindle\\pegwick\\"
rm -rf "$app_data/brindle"
ranks_lines() { grep -c '^@\[' "$OUT" || true; }

still_running() {
  sleep 0.5
  kill -0 "$PROGRAM_PID" 2>/dev/null || { cat "$ERR" >&2; fail "the game ended after: $1"; }
}

quit_with_ctrl_q() {
  xdotool keydown --window "$window" ctrl keydown --window "$window" q
  xdotool keyup --window "$window" q keyup --window "$window" ctrl
  local status=0
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=""
  [ "$status" -eq 0 ] || fail "Ctrl+Q ended it with status $status ($1)"
}

start_display 1024x768x24
first_second=$(date +%s)
start_program wine "$game"
wait_for_output "@[" 60
last_second=$(date +%s)
sleep 0.5
[ "$(ranks_lines)" -eq 1 ] || { cat "$OUT" >&2; fail "expected one ranks line at start"; }
grep -qxF "writePath: $write_windows"$'\r' "$OUT" || { cat "$OUT" >&2; fail "the write folder is not $write_windows"; }

focus_window_titled pegwick 10
# The pointer to screen pixel (50, 60), drawn in the picture.
xdotool mousemove --window "$window" 202 242
"$table_expect" "$source_dir/assets" "$first_second" "$last_second" 50 60 "$place" >/dev/null
matching=""
for _ in $(seq 50); do
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$place/window.png"
  matching=$(matching_table "$place/window.png" "$place")
  [ -n "$matching" ] && break
  sleep 0.2
done
cp "$place/window.png" "${TMPDIR:-/tmp}/pegwick-wine-window.png"
[ -n "$matching" ] || fail "the window's picture equals no expected table (${TMPDIR:-/tmp}/pegwick-wine-window.png)"

xdotool mousemove --window "$window" 200 200
before=$(ranks_lines)
xdotool mousedown --window "$window" 1
sleep 1
xdotool mouseup --window "$window" 1
sleep 0.5
added=$(($(ranks_lines) - before))
[ "$added" -ge 3 ] && [ "$added" -le 7 ] || fail "holding the left button for a second dealt $added hands"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --window "$window" F10
xdotool key --window "$window" F9
for _ in $(seq 100); do
  ls "$write_unix"/video/*.gif >/dev/null 2>&1 && ls "$write_unix"/screenshots/*.png >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.5
shot=$(ls "$write_unix"/screenshots/*.png 2>/dev/null | head -n1)
[ -n "$shot" ] || { cat "$OUT" >&2; fail "F10 wrote no screenshot into $write_unix"; }
[ "$(identify -format '%wx%h' "$shot")" = 128x128 ] || fail "the screenshot is not 128 x 128"
gif=$(ls "$write_unix"/video/*.gif 2>/dev/null | head -n1)
[ -n "$gif" ] || fail "F9 wrote no recording into $write_unix"
giftext "$gif" >/dev/null || fail "giflib cannot decode $gif"

quit_with_ctrl_q "after play"

# A plain file where the screenshots folder belongs: F10 says so, and a
# recording still saves.
rm -rf "$app_data/brindle"
mkdir -p "$write_unix"
touch "$write_unix/screenshots"
start_program wine "$game"
wait_for_output "@[" 60
focus_window_titled pegwick 10
xdotool key --window "$window" F10
wait_for_output "unable to create screenshot output directory" 10
still_running "a screenshot without its folder"
xdotool key --window "$window" F9
wait_for_output "created gif" 10
still_running "a recording after the failed screenshot"
[ -f "$write_unix/screenshots" ] && [ ! -s "$write_unix/screenshots" ] || fail "the plain file was changed"
quit_with_ctrl_q "after a failed screenshot"

# A plain file where the write folder's parent belongs: the write folder
# cannot be made, so files go beside the program, as on Linux.
rm -rf "$app_data/brindle"
touch "$app_data/brindle"
start_program wine "$game"
wait_for_output "@[" 60
base_windows="$(winepath -w "$(dirname "$game")" 2>/dev/null)\\"
grep -qxF "writePath: $base_windows"$'\r' "$OUT" || { cat "$OUT" >&2; fail "the write folder did not fall back to $base_windows"; }
focus_window_titled pegwick 10
xdotool key --window "$window" F10
wait_for_output "saved screenshot to: " 10
still_running "a screenshot beside the program"
ls "$(dirname "$game")"/screenshots/*.png >/dev/null 2>&1 || fail "F10 wrote no screenshot beside the program"
quit_with_ctrl_q "without a write folder"
rm -f "$app_data/brindle"

rm "$(dirname "$game")/assets/sprites.png"
start_program wine "$game"
status=0
wait "$PROGRAM_PID" || status=$?
PROGRAM_PID=""
# The Linux line, with the Windows folder the exe is in (SDL's base path
# ends in a backslash, as it ends in a slash on Linux).
expected="Error: unhandled exception: Unable to load surface: $(winepath -w "$(dirname "$game")" 2>/dev/null)\\/assets/sprites.png [IOError]"
grep -qF "$expected" "$ERR" || { cat "$ERR" >&2; fail "no load error for the missing sprite sheet: $expected"; }
[ "$status" -eq 1 ] || fail "a missing sprite sheet ended it with status $status"
echo "windows zip: ok"
