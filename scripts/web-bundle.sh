#!/usr/bin/env bash
# Packs pegwick's web page for any static web host:
#   web-bundle.sh <web build folder> <package build folder> <output folder>
# gives <output folder>/pegwick-<version>-web.zip holding, in a folder of
# that name: index.html, pegwick.js, .wasm and .data, README.md, LICENSE
# and licences/ (SDL2 and stb, built into the page).
set -euo pipefail
web=$1
build=$2
out=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# The version and the rest CMake wrote into the build's release.env.
release() { sed -n "s/^$1=//p" "$build/release.env"; }
version=$(release version)
name=pegwick-$version-web
sdl=$("$source_dir/scripts/web-sdl2.sh")

stage=$(mktemp -d "${TMPDIR:-/tmp}/lumo-web-bundle.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/licences"
for file in index.html pegwick.js pegwick.wasm pegwick.data; do
  cp "$web/pegwick/$file" "$stage/$name/"
done
cp "$source_dir/README.md" "$source_dir/LICENSE" "$stage/$name/"
# SDL2 (zlib licence) and stb (public domain or MIT).
cp "$sdl/share/licenses/SDL2/LICENSE.txt" "$stage/$name/licences/SDL2.txt"
cp /usr/share/doc/libstb-dev/copyright "$stage/$name/licences/stb.txt"
mkdir -p "$out"
rm -f "$out/$name.zip"
(cd "$stage" && zip -qrX9 "$(cd - >/dev/null && cd "$out" && pwd)/$name.zip" "$name")
echo "$out/$name.zip"
