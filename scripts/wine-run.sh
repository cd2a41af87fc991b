#!/usr/bin/env bash
# Runs a Windows program under wine in the project's own quiet prefix: the
# cross build's emulator (cmake/windows-toolchain.cmake).
#   wine-run.sh <program.exe> [<argument> ...]
set -euo pipefail
eval "$("$(dirname "$0")/wine-prefix.sh")"
# The wineserver, and the system's own processes (services, devices) that
# the first program of a server starts, outlive that program: started by
# it, they would hold the caller's pipes open (ctest's, or a command
# substitution's) until the server ends. So whoever finds no server starts
# both here, away from the pipes (and from the lock, which they would hold
# as long), while the others wait; the server stays a minute after the last
# program.
(
  flock 9
  if wineserver -p60 >/dev/null 2>&1 </dev/null 9>&-; then
    wine cmd /c exit >/dev/null 2>&1 </dev/null 9>&- || true
  fi
) 9>"$WINEPREFIX/.lumo-server.lock"
exec wine "$@"
