#!/usr/bin/env bash
# File-system faults when a map is saved. The game saves no maps, so the
# tile-map example does, on Return, into the maps folder beside it: a plain
# file where that folder belongs, a full disk (a file-size limit, with
# SIGXFSZ ignored so that writes fail with EFBIG), and a map marked
# read-only. Each time the example writes a line naming what failed, keeps
# running, ends with status 0 on SIGTERM, and the map it saved earlier is
# intact.
set -euo pipefail
example=${4:-}
here=$(dirname "$0")
. "$here/lib.bash"
if [ -z "$example" ]; then
  echo "map_faults: skipped, the examples are not built"
  exit 77
fi

# A copy of the example with its assets, so its maps folder can be changed
# without touching the build.
copy=$(realpath "$(mktemp -d)")
trap 'stop_display; rm -rf "$copy"' EXIT
cp "$example" "$copy/"
mkdir -p "$copy/examples"
cp -r "$(dirname "$example")/examples/tilemap" "$copy/examples/"
cp -r "$(dirname "$example")/assets" "$copy/"
rm -f "$copy/examples/tilemap/maps/valley.map"*
maps=$copy/examples/tilemap/maps
program=$copy/$(basename "$example")

start_display

# Starts the example (through the command in "$@" before it, if any) with a
# fresh per-user folder and waits for its window.
start_example() {
  fresh_home
  start_program "$@" "$program"
  # Xvfb here now and then refuses a connection made while another is being
  # made: look for the window only once the example has its own.
  wait_for_output "resize event: scale: " 40
  focus_window_titled tilemap 40
  sleep 0.5
}

# Held for a few frames: the example reads the button once per update.
save() {
  xdotool keydown --window "$window" Return
  sleep 0.2
  xdotool keyup --window "$window" Return
}

saved_count() { grep -c "saved map: valley.map" "$OUT" || true; }

still_running() {
  sleep 0.5
  kill -0 "$PROGRAM_PID" 2>/dev/null || { cat "$ERR" >&2; fail "the example ended after: $1"; }
}

# 1. The maps folder is a plain file: the save says which folder it could
#    not make and leaves the file alone; with the folder back, the next
#    save works.
start_example
save
wait_for_output "saved map: valley.map" 10
mv "$maps" "$maps.aside"
touch "$maps"
save
# The asset folder ends in a slash; the line names the path as joined.
wait_for_output "could not save the map: cannot create folder: $copy/examples/tilemap//maps" 10
still_running "a save without its folder"
[ -f "$maps" ] && [ ! -s "$maps" ] || fail "the plain file was changed"
rm "$maps"
mv "$maps.aside" "$maps"
save
for _ in $(seq 100); do [ "$(saved_count)" -ge 2 ] && break; sleep 0.1; done
[ "$(saved_count)" -eq 2 ] || { cat "$OUT" >&2; fail "no save after the folder came back"; }
stop_program
grep -q "saved map: valley.map" "$OUT"
[ "$(stat -c %s "$maps/valley.map")" -eq $((8 + 48 * 32)) ] || fail "the saved map is not 48 x 32"

# 2. A full disk: files may grow to 1 KiB, less than the 1544 bytes of the
#    map. The save says so; the map saved above stays whole, with nothing
#    left beside it.
before=$(md5sum <"$maps/valley.map")
start_example bash -c 'trap "" XFSZ; ulimit -f 1; exec "$0"'
save
wait_for_output "error writing map: valley.map" 10
still_running "a save on a full disk"
[ "$(md5sum <"$maps/valley.map")" = "$before" ] || fail "the map saved before changed"
[ ! -e "$maps/valley.map.part" ] || fail "a partial map was left beside the map"
stop_program

# 3. The map is marked read-only: root, who may write anything, leaves it
#    alone as well. The save says it could not open it.
chmod 0444 "$maps/valley.map"
start_example
save
wait_for_output "error opening map for writing: valley.map" 10
still_running "a save over a read-only map"
[ "$(md5sum <"$maps/valley.map")" = "$before" ] || fail "the read-only map changed"
[ "$(stat -c %a "$maps/valley.map")" = 444 ] || fail "the read-only map's permissions changed"
[ ! -e "$maps/valley.map.part" ] || fail "a partial map was left beside the read-only map"
stop_program

echo "map_faults: ok"
