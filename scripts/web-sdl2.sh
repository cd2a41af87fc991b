#!/usr/bin/env bash
# Builds SDL2 for the web once, from Debian's source package, into the
# user's cache folder (outside the repository, keyed by SDL's version), and
# prints the folder that holds its lib/pkgconfig/sdl2.pc.
#   web-sdl2.sh
# Emscripten's own SDL2 port cannot be used: Debian freezes its cache.
set -euo pipefail

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/lumo

. "$(dirname "$0")/deb-source.sh"

ensure_source_entry libsdl2
version=$(source_version libsdl2)
[ -n "$version" ] || { echo "cannot tell the version of Debian's libsdl2 source" >&2; exit 1; }
prefix=$cache_root/sdl2-web-$version
if [ -f "$prefix/lib/pkgconfig/sdl2.pc" ] && [ -f "$prefix/lib/libSDL2.a" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-sdl2-web.XXXXXX")
trap 'rm -rf "$work"' EXIT
source_dir=$(unpack_source libsdl2 "$work")
[ -n "$source_dir" ] || { echo "apt-get source libsdl2 gave no source folder" >&2; exit 1; }
echo "building SDL2 $version for the web into $prefix (several minutes, once)" >&2
emcmake cmake -S "$source_dir" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix.partial" >"$work/configure.log" 2>&1 || {
  tail -n 30 "$work/configure.log" >&2
  exit 1
}
emmake make -C "$work/build" -j "$(nproc)" install >"$work/build.log" 2>&1 || {
  tail -n 30 "$work/build.log" >&2
  exit 1
}
# Only a complete build takes the cache's name.
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
# The .pc file names the partial prefix it was installed under.
sed -i "s|$prefix.partial|$prefix|g" "$prefix/lib/pkgconfig/sdl2.pc" "$prefix"/lib/cmake/SDL2/*.cmake 2>/dev/null || true
echo "$prefix"
