#!/usr/bin/env bash
# Runs a Windows program under wine in the project's own quiet prefix: the
# cross build's emulator (cmake/windows-toolchain.cmake).
#   wine-run.sh <program.exe> [<argument> ...]
set -euo pipefail
eval "$("$(dirname "$0")/wine-prefix.sh")"
# The wineserver and the processes wine starts for itself (services, the
# desktop's explorer) outlive the program that started them, and keep what
# it was given for output open: given the caller's pipes (ctest's, or a
# command substitution's), they would hold them until the server ends, a
# minute after the last program. So the program writes into files, passed
# on once it has ended.
wineserver -p60 >/dev/null 2>&1 </dev/null || true
output=$(mktemp -d "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -rf "$output"' EXIT
status=0
wine "$@" >"$output/out" 2>"$output/err" || status=$?
cat "$output/out"
cat "$output/err" >&2
exit "$status"
