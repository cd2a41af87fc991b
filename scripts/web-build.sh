#!/usr/bin/env bash
# Builds the programs for the browser, installing what is missing first:
# Debian's packages, then SDL2 for the web (once, into the user's cache).
#   web-build.sh <output folder> <jobs> [<target> ...]
# Each program's page goes to <output folder>/<name>/; CMake's own files
# to <output folder>/cmake.
set -euo pipefail
out=$1
jobs=$2
shift 2
source_dir=$(cd "$(dirname "$0")/.." && pwd)

"$source_dir/scripts/install-deps.sh" --web
sdl=$("$source_dir/scripts/web-sdl2.sh")
# Debian's emscripten runs its tools with node and finds acorn here; and
# pkg-config must find the web's SDL2, not the desktop's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export PKG_CONFIG_LIBDIR=$sdl/lib/pkgconfig
mkdir -p "$out"
out=$(cd "$out" && pwd)
emcmake cmake -S "$source_dir" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release \
  -DLUMO_BUILD_GAME=ON -DLUMO_BUILD_EXAMPLES=ON -DLUMO_BUILD_TOOLS=OFF -DLUMO_BUILD_TESTS=OFF \
  -DLUMO_BUILD_E2E_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF -DLUMO_INSTALL=OFF -DLUMO_BUILD_WEB_TESTS=ON \
  -DLUMO_WEB_OUTPUT_DIR="$out" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$out/cmake" -j "$jobs" "${targets[@]}"
