#!/usr/bin/env bash
# Installs what the Windows cross build needs and builds its libraries for
# Windows once each, into the user's cache folder (outside the repository,
# keyed by each library's version):
#   ~/.cache/lumo/sdl2-windows-<v>     SDL2 (SDL2.dll and the static library)
#   ~/.cache/lumo/stb-windows-<v>      stb_image and stb_image_write
#   ~/.cache/lumo/json-windows-<v>     nlohmann-json's headers and package
#   ~/.cache/lumo/zlib-windows-<v>     zlib (Debian's mingw-w64 build)
#   ~/.cache/lumo/gtest-windows-<v>    GoogleTest (tests only)
#   ~/.cache/lumo/giflib-windows-<v>   giflib (the tests' GIF decoder)
# Prints the prefixes, separated by ';', for cmake/windows-toolchain.cmake's
# LUMO_WINDOWS_PREFIXES.
#   windows-deps.sh
set -euo pipefail
source_root=$(cd "$(dirname "$0")/.." && pwd)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/lumo
mingw=x86_64-w64-mingw32
toolchain=$source_root/cmake/windows-toolchain.cmake
jobs=$(nproc)

"$source_root/scripts/install-deps.sh" --windows >&2
. "$source_root/scripts/deb-source.sh"

package_version() { dpkg-query -W -f='${Version}' "$1"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-windows-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefixes=()

# Runs "<name> <prefix>" to fill <prefix> unless the cache already holds
# it; only a complete build takes the cache's name.
cached() {
  local prefix=$cache_root/$1-windows-$2
  prefixes+=("$prefix")
  [ -f "$prefix/.complete" ] && return
  echo "building $1 $2 for Windows into $prefix" >&2
  rm -rf "$prefix" "$prefix.partial"
  mkdir -p "$prefix.partial"
  "build_$1" "$prefix.partial" "$prefix"
  touch "$prefix.partial/.complete"
  mv "$prefix.partial" "$prefix"
}

# Runs a build step with its output in a log, shown only when it fails.
quietly() {
  local log=$work/step.log
  "$@" >"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
}

# cmake -S <source> with the toolchain, built and installed into <prefix>.
cmake_install() {
  local source=$1 build=$work/build-$RANDOM prefix=$2
  shift 2
  quietly cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DLUMO_WINDOWS_PREFIXES=/usr/$mingw -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  quietly cmake --build "$build" -j "$jobs" --target install
}

# Rewrites the partial prefix to the final one in the package files.
relocate() {
  grep -rlF "$1" "$1" --include='*.pc' --include='*.cmake' 2>/dev/null | xargs -r sed -i "s|$1|$2|g"
}

build_sdl2() {
  local source
  source=$(unpack_source libsdl2 "$work")
  cmake_install "$source" "$1" -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_SHARED=ON -DSDL_STATIC=OFF
  relocate "$1" "$2"
}

build_gtest() {
  cmake_install /usr/src/googletest "$1" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF
}

# Debian's stb is native code: its two image headers compiled here.
build_stb() {
  mkdir -p "$1/lib/pkgconfig" "$1/include"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h "$1/include/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image.h>\n#include <stb_image_write.h>\n' >"$work/stb.c"
  quietly $mingw-gcc-posix -O2 -I"$1/include" -c "$work/stb.c" -o "$work/stb.o"
  quietly $mingw-gcc-ar-posix rcs "$1/lib/libstb.a" "$work/stb.o"
  printf 'prefix=%s\nName: stb\nDescription: stb_image and stb_image_write\nVersion: %s\nCflags: -I${prefix}/include\nLibs: -L${prefix}/lib -lstb\n' \
    "$2" "$(package_version libstb-dev)" >"$1/lib/pkgconfig/stb.pc"
}

# Header-only: its headers and CMake package apart from /usr/include.
build_json() {
  mkdir -p "$1/include" "$1/share/cmake"
  cp -r /usr/include/nlohmann "$1/include/"
  cp -r /usr/share/cmake/nlohmann_json "$1/share/cmake/"
}

build_zlib() {
  mkdir -p "$1/lib/pkgconfig" "$1/include"
  cp /usr/$mingw/include/zlib.h /usr/$mingw/include/zconf.h "$1/include/"
  cp /usr/$mingw/lib/libz.a "$1/lib/"
  printf 'prefix=%s\nName: zlib\nDescription: zlib\nVersion: %s\nCflags: -I${prefix}/include\nLibs: -L${prefix}/lib -lz\n' \
    "$2" "$(package_version libz-mingw-w64-dev)" >"$1/lib/pkgconfig/zlib.pc"
}

# The tests' decoder: giflib's library sources, as CMake's FindGIF expects.
build_giflib() {
  local source
  source=$(unpack_source giflib "$work")
  mkdir -p "$1/lib" "$1/include"
  local objects=()
  for file in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    quietly $mingw-gcc-posix -O2 -I"$source" -c "$source/$file.c" -o "$work/$file.o"
    objects+=("$work/$file.o")
  done
  quietly $mingw-gcc-ar-posix rcs "$1/lib/libgif.a" "${objects[@]}"
  cp "$source/gif_lib.h" "$1/include/"
}

ensure_source_entry libsdl2
cached sdl2 "$(source_version libsdl2)"
cached stb "$(package_version libstb-dev)"
cached json "$(package_version nlohmann-json3-dev)"
cached zlib "$(package_version libz-mingw-w64-dev)"
cached gtest "$(package_version libgtest-dev)"
cached giflib "$(source_version giflib)"
(IFS=';'; echo "${prefixes[*]}")
