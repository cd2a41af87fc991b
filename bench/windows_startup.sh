#!/usr/bin/env bash
# Start-up time to the first ranks line of the native game and of the
# Windows one under wine, in one run on one Xvfb display (not a test).
#   windows_startup.sh <native pegwick> <pegwick.exe> [runs]
set -euo pipefail
native=$1
exe=$2
runs=${3:-3}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
. "$source_dir/tests/e2e/lib.bash"
eval "$("$source_dir/scripts/wine-prefix.sh")"
trap stop_display EXIT
start_display 1024x768x24

# Milliseconds from start to the first ranks line; the program is then ended.
first_ranks_ms() {
  local start end
  start=$(date +%s%N)
  start_program "$@"
  wait_for_output "@[" 120 >/dev/null
  end=$(date +%s%N)
  kill -KILL "$PROGRAM_PID" 2>/dev/null || true
  wait "$PROGRAM_PID" 2>/dev/null || true
  PROGRAM_PID=""
  echo $(((end - start) / 1000000))
}

for run in $(seq "$runs"); do
  echo "run $run: native $(first_ranks_ms "$native") ms, wine $(first_ranks_ms wine "$exe") ms"
done
wineserver -k 2>/dev/null || true
