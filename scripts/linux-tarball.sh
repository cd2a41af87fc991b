#!/usr/bin/env bash
# Packs the game for players on any Linux system with SDL2:
#   linux-tarball.sh <package build folder> <output folder>
# gives <output folder>/pegwick-<version>-linux-<machine>.tar.gz holding, in
# a folder of that name: pegwick (stripped), assets/, README.md, LICENSE and
# licences/ (stb, built into the program). It runs from wherever it is
# unpacked: the program finds assets/ beside itself.
set -euo pipefail
build=$1
out=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# The version and the rest CMake wrote into the build's release.env.
release() { sed -n "s/^$1=//p" "$build/release.env"; }
version=$(release version)
release_date=$(release release_date)
name=pegwick-$version-linux-$(uname -m)

stage=$(mktemp -d "${TMPDIR:-/tmp}/lumo-tarball.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/licences"
strip --strip-unneeded --remove-section=.comment --remove-section=.note -o "$stage/$name/pegwick" "$build/pegwick"
cp -r "$source_dir/assets" "$stage/$name/assets"
cp "$source_dir/README.md" "$source_dir/LICENSE" "$stage/$name/"
cp /usr/share/doc/libstb-dev/copyright "$stage/$name/licences/stb.txt"
chmod -R u+rwX,go+rX,go-w "$stage/$name"
mkdir -p "$out"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime="$release_date" -czf "$out/$name.tar.gz" "$name"
echo "$out/$name.tar.gz"
