#!/usr/bin/env bash
# Prints the settings that run Windows programs under wine quietly, in a
# prefix of the project's own in the user's cache (made once), for eval:
#   eval "$(scripts/wine-prefix.sh)"
# Mono, Gecko and the desktop menu entries are skipped.
set -euo pipefail
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/lumo/wine-prefix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$prefix/system.reg" ]; then
  echo "making the wine prefix $prefix (once)" >&2
  wineboot -u >/dev/null 2>&1
  wineserver -w
fi
printf 'export WINEPREFIX=%q WINEDEBUG=%q WINEDLLOVERRIDES=%q\n' "$WINEPREFIX" "$WINEDEBUG" "$WINEDLLOVERRIDES"
