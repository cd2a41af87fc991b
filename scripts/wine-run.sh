#!/usr/bin/env bash
# Runs a Windows program under wine in the project's own quiet prefix: the
# cross build's emulator (cmake/windows-toolchain.cmake).
#   wine-run.sh <program.exe> [<argument> ...]
set -euo pipefail
eval "$("$(dirname "$0")/wine-prefix.sh")"
# A wineserver started here, its output away from the caller's pipes, stays
# a minute after the last program: otherwise the first program's server
# would hold ctest's pipe open.
wineserver -p60 >/dev/null 2>&1 </dev/null || true
exec wine "$@"
