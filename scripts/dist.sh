#!/usr/bin/env bash
# Gathers what a release ships into <output folder>, with SHA256SUMS:
#   dist.sh <package build folder> <web build folder> <output folder>
# The two Debian packages and the Windows zip are already there (make
# package, make windows-zip); this adds the Linux tarball and the web
# bundle and checks that nothing is missing.
set -euo pipefail
build=$1
web=$2
out=$3
scripts=$(cd "$(dirname "$0")" && pwd)
# The version and the rest CMake wrote into the build's release.env.
release() { sed -n "s/^$1=//p" "$build/release.env"; }
version=$(release version)
arch=$(dpkg --print-architecture)

"$scripts/linux-tarball.sh" "$build" "$out" >/dev/null
"$scripts/web-bundle.sh" "$web" "$build" "$out" >/dev/null
files=(
  "pegwick_${version}_$arch.deb" "liblumo-dev_${version}_$arch.deb"
  "pegwick-$version-linux-$(uname -m).tar.gz" "pegwick-$version-windows-x86_64.zip" "pegwick-$version-web.zip"
)
for file in "${files[@]}"; do
  [ -f "$out/$file" ] || { echo "dist: $out/$file is missing" >&2; exit 1; }
done
(cd "$out" && sha256sum "${files[@]}" >SHA256SUMS)
echo "$out:"
(cd "$out" && ls -l "${files[@]}" SHA256SUMS)
