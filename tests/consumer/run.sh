#!/usr/bin/env bash
# Builds the program in this folder against lumo three ways, as an outside
# project would, and runs each build for a few frames on SDL's dummy drivers:
#   find_package  against an install into a temporary prefix
#   add_subdirectory  of this repository, with the test libraries hidden
#   pkg-config  with a plain compiler command
# $1: this repository; $2: its build folder (lumo built); $3: the C++ compiler.
set -euo pipefail
source=$1
build=$2
cxx=$3
here=$source/tests/consumer
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected='consumer: drew 5 frames, "lumo" 16 pixels wide in 30 pixels of ink'

fail() {
  echo "consumer test: $*" >&2
  exit 1
}

# ccache, when there is one, with paths under $work made relative so that
# the next run's fresh temporary folder still finds its cached objects.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$work
fi
configure() {
  cmake -S "$here" -B "$1" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER="$cxx" "${launcher[@]}" "${@:2}" \
    >"$1.configure.log" 2>&1 || { cat "$1.configure.log" >&2; fail "configuring $1 failed"; }
}

# $1: what was built; $2: the program. It must end with status 0 and print
# the expected line (log lines end in CR LF).
run_consumer() {
  local out status=0
  out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/home" "$2" 2>"$work/stderr") || status=$?
  printf '%s: %s\n' "$1" "$(tr -d '\r' <<<"$out" | tail -n1)"
  [ $status -eq 0 ] || { cat "$work/stderr" >&2; fail "$1: exit status $status"; }
  tr -d '\r' <<<"$out" | grep -qxF "$expected" || { printf '%s\n' "$out" >&2; fail "$1: expected: $expected"; }
}

# 1. find_package(lumo CONFIG) against an install into a temporary prefix.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
configure "$work/find" -DCMAKE_PREFIX_PATH="$prefix"
found=$(sed -n 's/^lumo_DIR:PATH=//p' "$work/find/CMakeCache.txt")
[ "$found" = "$(dirname "$(find "$prefix" -name lumoConfig.cmake)")" ] || fail "find_package found lumo in $found"
cmake --build "$work/find" -j2 >/dev/null
run_consumer find_package "$work/find/consumer"

# 2. add_subdirectory of this repository. With GoogleTest, Google Benchmark
# and giflib hidden the library alone must configure, and the only targets
# are lumo and the program.
configure "$work/sub" -DLUMO_SOURCE="$source" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON
targets=$(cmake --build "$work/sub" --target help | sed -n 's/^\.\.\. \([^ ]*\).*/\1/p' | grep -v '\.[ois]$' |
  grep -vxE 'all|clean|depend|edit_cache|rebuild_cache|list_install_components|install(/local|/strip)?' |
  sort | tr '\n' ' ')
[ "$targets" = "consumer lumo " ] || fail "add_subdirectory made the targets: $targets"
cmake --build "$work/sub" -j2 >/dev/null
run_consumer add_subdirectory "$work/sub/consumer"

# 3. pkg-config and a plain compiler command; lumo is a static library, so
# its private dependencies come with --static.
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name lumo.pc)")
compiler=("$cxx")
if command -v ccache >/dev/null; then compiler=(ccache "$cxx"); fi
mkdir "$work/pc"
# shellcheck disable=SC2046  # the flags are words
"${compiler[@]}" -std=c++20 -O2 -o "$work/pc/consumer" "$here/main.cpp" \
  -DLUMO_FONT_DIR="\"$(pkg-config --variable=assetdir lumo)\"" $(pkg-config --static --cflags --libs lumo)
run_consumer pkg-config "$work/pc/consumer"
