#!/usr/bin/env bash
# Packs the Windows build of pegwick for players:
#   windows-zip.sh <build folder> <output folder>
# gives <output folder>/pegwick-<version>-windows-x86_64.zip holding, in a
# folder of that name: pegwick.exe (stripped; the C and C++ runtimes linked
# in), SDL2.dll, assets\, README.md, LICENSE and licences\ with the licence texts of
# what the exe and the DLL contain.
set -euo pipefail
build=$1
out=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -nE 's/^project\(lumo VERSION ([0-9.]+).*/\1/p' "$source_dir/CMakeLists.txt")
name=pegwick-$version-windows-x86_64
prefixes=$("$source_dir/scripts/windows-deps.sh")
sdl=$(tr ';' '\n' <<<"$prefixes" | grep '/sdl2-windows-')

stage=$(mktemp -d "${TMPDIR:-/tmp}/lumo-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/licences"
x86_64-w64-mingw32-strip -o "$stage/$name/pegwick.exe" "$build/pegwick.exe"
x86_64-w64-mingw32-strip -o "$stage/$name/SDL2.dll" "$sdl/bin/SDL2.dll"
cp -r "$source_dir/assets" "$stage/$name/assets"
cp "$source_dir/README.md" "$source_dir/LICENSE" "$stage/$name/"
# SDL2 (zlib licence), stb, zlib, and the GCC and mingw-w64 runtimes.
cp "$sdl/share/licenses/SDL2/LICENSE.txt" "$stage/$name/licences/SDL2.txt"
cp /usr/share/doc/libstb-dev/copyright "$stage/$name/licences/stb.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$stage/$name/licences/zlib.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/$name/licences/gcc-runtime.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/$name/licences/mingw-w64.txt"
mkdir -p "$out"
rm -f "$out/$name.zip"
(cd "$stage" && zip -qr9 "$(cd - >/dev/null && cd "$out" && pwd)/$name.zip" "$name")
echo "$out/$name.zip"
