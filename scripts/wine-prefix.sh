#!/usr/bin/env bash
# Prints the settings that run Windows programs under wine quietly, in a
# prefix of the project's own in the user's cache (made once), for eval:
#   eval "$(scripts/wine-prefix.sh [<user name>])"
# With a user name, the prefix is one of its own whose Windows user has that
# name (wine names the profile after USER), so its folders, %APPDATA% among
# them, carry it. Mono, Gecko and the desktop menu entries are skipped.
set -euo pipefail
prefix=${XDG_CACHE_HOME:-$HOME/.cache}/lumo/wine-prefix
user=${USER:-$(id -un)}
if [ $# -gt 0 ]; then
  user=$1
  prefix+="-user-$(printf '%s' "$user" | md5sum | cut -c1-12)"
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" USER=$user
if [ ! -f "$prefix/system.reg" ]; then
  echo "making the wine prefix $prefix (once)" >&2
  wineboot -u >/dev/null 2>&1
  wineserver -w
fi
printf 'export WINEPREFIX=%q WINEDEBUG=%q WINEDLLOVERRIDES=%q USER=%q\n' "$WINEPREFIX" "$WINEDEBUG" "$WINEDLLOVERRIDES" "$USER"
