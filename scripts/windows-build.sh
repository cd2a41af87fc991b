#!/usr/bin/env bash
# Builds the programs and the unit tests for 64-bit Windows, installing what
# is missing first: Debian's packages, then the libraries built for Windows
# (once, into the user's cache).
#   windows-build.sh <build folder> <jobs> [<target> ...]
# LUMO_WINDOWS_TESTS=OFF leaves the unit tests out.
set -euo pipefail
out=$1
jobs=$2
shift 2
source_dir=$(cd "$(dirname "$0")/.." && pwd)

prefixes=$("$source_dir/scripts/windows-deps.sh")
cmake -S "$source_dir" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/windows-toolchain.cmake" \
  -DLUMO_WINDOWS_PREFIXES="$prefixes" -DCMAKE_BUILD_TYPE=Release \
  -DLUMO_BUILD_GAME=ON -DLUMO_BUILD_EXAMPLES=ON -DLUMO_BUILD_TOOLS=ON -DLUMO_BUILD_TESTS=${LUMO_WINDOWS_TESTS:-ON} \
  -DLUMO_BUILD_E2E_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF -DLUMO_INSTALL=OFF >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$out" -j "$jobs" "${targets[@]}"
