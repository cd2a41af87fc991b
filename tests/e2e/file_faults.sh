#!/usr/bin/env bash
# File-system faults while the real program runs: a plain file where the
# screenshots or the video folder belongs, and a full disk (a file-size
# limit, with SIGXFSZ ignored so that writes fail with EFBIG). Each time the
# program writes a line naming what failed, keeps running, ends with status
# 0 on SIGTERM, and what it wrote earlier is intact; a save that failed
# leaves no file, whole, empty or torn, and no temporary one.
set -euo pipefail
program=$1
here=$(dirname "$0")
. "$here/lib.bash"
trap 'stop_display' EXIT

start_display

user_folder() { echo "$HOME/.local/share/brindle/pegwick"; }

# Starts the program in a fresh per-user folder holding a plain file named
# $1, and waits for its first frames.
start_in_fresh_home() {
  fresh_home
  mkdir -p "$(user_folder)"
  touch "$(user_folder)/$1"
  start_program "$program"
  wait_for_output "@[" 20
  focus_window
  sleep 0.5
}

press() {
  xdotool key --window "$window" "$1"
}

still_running() {
  sleep 0.5
  kill -0 "$PROGRAM_PID" 2>/dev/null || { cat "$ERR" >&2; fail "the program ended after: $1"; }
}

# 1. The screenshots folder is a plain file: F10 says so and nothing else
#    breaks; a recording still saves.
start_in_fresh_home screenshots
press F10
wait_for_output "unable to create screenshot output directory" 10
still_running "a screenshot without its folder"
press F9
wait_for_output "created gif" 10
still_running "a recording after the failed screenshot"
[ -f "$(user_folder)/screenshots" ] && [ ! -s "$(user_folder)/screenshots" ] || fail "the plain file was changed"
stop_program
[ "$(find "$(user_folder)/video" -name '*.gif' | wc -l)" -eq 1 ] || fail "no recording beside the failed screenshot"

# 2. The video folder is a plain file: F9 says so; a screenshot taken before
#    stays whole.
start_in_fresh_home video
press F10
wait_for_output "saved screenshot to: " 10
shot=$(find "$(user_folder)/screenshots" -name '*.png')
before=$(md5sum <"$shot")
press F9
wait_for_output "unable to create video output directory" 10
still_running "a recording without its folder"
[ "$(md5sum <"$shot")" = "$before" ] || fail "the earlier screenshot changed"
stop_program

# The files in the per-user folder $1, listed; nothing when it is empty.
files_in() { ls -A "$(user_folder)/$1"; }

# 3. A full disk: files may grow to 8 KiB, enough for a screenshot but not
#    for a recording of two seconds of new hands (the left button held). The
#    recording's line names its file, which is not there; the screenshot
#    written before stays whole and readable.
# Starts the program where files may grow to $1 KiB.
full_disk() {
  fresh_home
  mkdir -p "$(user_folder)"
  start_program bash -c 'trap "" XFSZ; ulimit -f "$1"; exec "$0"' "$program" "$1"
  wait_for_output "@[" 20
  focus_window
  sleep 0.5
}
full_disk 8
press F10
wait_for_output "saved screenshot to: " 10
shot=$(find "$(user_folder)/screenshots" -name '*.png')
before=$(md5sum <"$shot")
xdotool mousemove --window "$window" 100 100 mousedown 1
sleep 2
xdotool mouseup 1
press F9
wait_for_output "unable to write gif: $(user_folder)//video/video-" 20
still_running "a recording on a full disk"
[ "$(md5sum <"$shot")" = "$before" ] || fail "the earlier screenshot changed"
[ "$(identify -format '%m %w %h' "$shot")" = "PNG 128 128" ] || fail "the earlier screenshot is no longer a whole PNG"
stop_program
[ -z "$(files_in video)" ] || fail "the failed recording left: $(files_in video)"

# 4. A disk too full for any save (files may grow to 1 KiB): the screenshot
#    and the recording each say so, and neither leaves a file.
full_disk 1
press F10
wait_for_output "unable to write screenshot: $(user_folder)//screenshots/screenshot-" 10
still_running "a screenshot on a full disk"
press F9
wait_for_output "unable to write gif: $(user_folder)//video/video-" 20
still_running "a recording on a full disk"
stop_program
[ -z "$(files_in screenshots)" ] || fail "the failed screenshot left: $(files_in screenshots)"
[ -z "$(files_in video)" ] || fail "the failed recording left: $(files_in video)"

echo "file_faults: ok"
