#!/usr/bin/env bash
# The default font at start-up: a font.png that is there but cannot be
# decoded is left out with one line naming it and the reason, and the game
# starts and deals without text; a missing font.png is left out without a
# word.
set -euo pipefail
program=$1
here=$(dirname "$0")
. "$here/lib.bash"

alone=$(mktemp -d)
homes=()
trap 'stop_display; rm -rf "$alone" "${homes[@]}"' EXIT
cp "$program" "$alone/pegwick"
cp -r "$(dirname "$program")/assets" "$alone/assets"
start_display

# Starts the copy, waits until it deals a hand and ends it with status 0.
run_copy() {
  fresh_home
  homes+=("$TEST_HOME")
  start_program "$alone/pegwick"
  wait_for_output "@[" 20
  stop_program
}

# 1. font.png cut short inside its image data.
font="$alone/assets/font.png"
head -c 200 "$(dirname "$program")/assets/font.png" >"$font"
run_copy
mapfile -t lines < <(grep -a "font" "$OUT" | tr -d '\r')
[ ${#lines[@]} -eq 1 ] && [ "${lines[0]}" = "could not load font: $alone//assets/font.png: image data cut short" ] ||
  { cat "$OUT" >&2; fail "no single line for the damaged font"; }
grep -q "font created" "$ERR" && fail "the damaged font was loaded"

# 2. No font.png at all: not a word about it.
rm "$font"
run_copy
grep -a "font" "$OUT" "$ERR" && fail "a line about the missing font"

echo "damaged_font: ok"
