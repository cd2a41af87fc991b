#!/usr/bin/env bash
# The text files the real program reads at start, there but unusable: a
# named pipe, then a file past its size cap, at the asset folder's and the
# per-user controller mapping database and at the per-user config.ini. Start-
# up never waits on them: it names each in one line, loads the program
# folder's config.ini instead, opens its window and ends with status 0 on
# SIGTERM.
set -euo pipefail
program=$1
here=$(dirname "$0")
. "$here/lib.bash"

# A copy of the game beside its own assets, so the asset folder's database
# can be changed without touching the build.
copy=$(realpath "$(mktemp -d)")
trap 'stop_display; rm -rf "$copy"' EXIT
cp "$program" "$copy/"
cp -r "$(dirname "$program")/assets" "$copy/"
printf '[a]\nb=base\n' >"$copy/config.ini"
game=$copy/$(basename "$program")

start_display

# A file of $2 bytes at $1: one comment line, as the databases and
# config.ini take it.
file_of_size() {
  { printf '#'; head -c "$(($2 - 2))" /dev/zero | tr '\0' x; printf '\n'; } >"$1"
}

# Starts the game with the three files made by $1 (pipe or oversize) and
# checks its first output lines are exactly the expected ones.
check_start() {
  local kind=$1
  fresh_home
  local user=$HOME/.local/share/brindle/pegwick
  mkdir -p "$user"
  rm -f "$copy/assets/gamecontrollerdb.txt"
  local asset_db=$copy//assets/gamecontrollerdb.txt user_db=$user//gamecontrollerdb.txt config=$user//config.ini
  local db_line config_line
  if [ "$kind" = pipe ]; then
    mkfifo "$asset_db" "$user_db" "$config"
    db_line="unable to read controller mappings: "
    config_line="unable to read config file: "
  else
    file_of_size "$asset_db" $((8 * 1024 * 1024 + 1))
    file_of_size "$user_db" $((8 * 1024 * 1024 + 1))
    file_of_size "$config" $((1024 * 1024 + 1))
    db_line="controller mappings too large (over 8 MiB): "
    config_line="config file too large (over 1 MiB): "
  fi
  start_program "$game"
  wait_for_output "resize event: scale: " 20 || fail "start-up did not finish with a $kind in place"
  expected=(
    "added game controller: -1: Keyboard: KEYBOARD"
    "basePath: $copy/"
    "writePath: $user/"
    "$db_line$asset_db"
    "$db_line$user_db"
    "$config_line$config"
    "loaded config from $copy//config.ini"
  )
  mapfile -t lines < <(tr -d '\r' <"$OUT" | head -n ${#expected[@]})
  for i in "${!expected[@]}"; do
    if [ "${lines[$i]:-}" != "${expected[$i]}" ]; then
      cat "$OUT" >&2
      fail "$kind: line $((i + 1)) is not '${expected[$i]}'"
    fi
  done
  sleep 0.5
  kill -0 "$PROGRAM_PID" || fail "the program stopped on its own"
  stop_program
  rm -rf "$TEST_HOME"
}

check_start pipe
check_start oversize

echo "text_file_faults: ok"
