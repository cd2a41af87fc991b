#!/usr/bin/env bash
# Runs every fuzz target for a fixed time, starting from its seed corpus.
#   fuzz/run.sh <folder of the built targets> [seconds per target]
# Findings go to build-fuzz/findings/<target>/; the script ends non-zero when
# any target found something. To keep a finding as a regression input of
# `make test`, copy it into fuzz/regressions/<target>/ once it is fixed.
set -uo pipefail
bin=$1
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(cd "$bin/.." && pwd)/fuzz-work
findings=$(cd "$bin/.." && pwd)/findings
failed=()
summary=()
for target in "$bin"/*_fuzz; do
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus" "$findings/$name"
  log="$work/$name.log"
  # Readers of files whose size matters get inputs up to 1 MiB; the rest
  # keep libFuzzer's own choice, which explores faster.
  max_len=()
  case "$name" in
    image_fuzz | *map_fuzz | settings_fuzz | config_file_fuzz | gpl_fuzz | controller_db_fuzz)
      max_len=(-max_len=1048576) ;;
  esac
  "$target" "$corpus" "$here/corpus/$name" "${max_len[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name/" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  summary+=("$name: ${runs:-?} executions, exit $status")
  if [ "$status" -ne 0 ]; then
    failed+=("$name")
    echo "--- $name found something (log: $log, inputs: $findings/$name/):" >&2
    grep -E "ERROR|fuzz: broken|SUMMARY|Test unit written" "$log" | head -n 10 >&2
  fi
done
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "findings in: ${failed[*]}" >&2
  exit 1
fi
