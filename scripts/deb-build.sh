#!/usr/bin/env bash
# Builds the two Debian packages with dpkg-deb:
#   deb-build.sh <build folder> <output folder> <jobs>
# gives <output folder>/pegwick_<version>_<arch>.deb and
# liblumo-dev_<version>_<arch>.deb and prints their paths. The build folder
# is configured for the prefix /usr with Debian's hardening flags; the
# version comes from the project's CMake version (release.env).
set -euo pipefail
build=$1
out=$2
jobs=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
# No address receives mail yet: .invalid says so rather than guess one.
maintainer="The pegwick and lumo authors <pegwick@brindle.invalid>"

# Debian's build flags (hardening among them); CMake reads no CPPFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DLUMO_BUILD_GAME=ON -DLUMO_BUILD_TOOLS=ON -DLUMO_INSTALL=ON -DLUMO_BUILD_EXAMPLES=OFF -DLUMO_BUILD_TESTS=OFF \
  -DLUMO_BUILD_E2E_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build "$build" -j "$jobs" --target pegwick lumo lumo-import pegwick_icons >/dev/null
# The version and the rest CMake wrote into the build's release.env.
release() { sed -n "s/^$1=//p" "$build/release.env"; }
version=$(release version)
release_date=$(release release_date)
arch=$(dpkg --print-architecture)

stage=$(mktemp -d "${TMPDIR:-/tmp}/lumo-deb.XXXXXX")
trap 'rm -rf "$stage"' EXIT

# /usr/share/doc/<package>: the copyright, this version's changelog entry
# and, for the game, the README; compressed as Debian's policy asks.
add_docs() {
  local root=$1 package=$2 doc
  doc=$root/usr/share/doc/$package
  mkdir -p "$doc"
  cp "$source_dir/packaging/copyright" "$doc/copyright"
  printf '%s (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
    "$package" "$version" "$version" "$maintainer" "$(date -u -R -d "$release_date")" | gzip -9n >"$doc/changelog.gz"
}

# Fills in the control file, sets the modes Debian expects and builds the
# package from the tree at $1. $2: the package; $3: its dependencies
# (empty: those its control file names).
build_deb() {
  local root=$1 package=$2 depends=$3 size
  find "$root" -type d -exec chmod 0755 {} +
  find "$root" -type f -perm /111 -exec chmod 0755 {} +
  find "$root" -type f ! -perm /111 -exec chmod 0644 {} +
  mkdir -p "$root/DEBIAN"
  (cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
  size=$(du -s -k --apparent-size --exclude=DEBIAN "$root" | cut -f1)
  sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@MAINTAINER@|$maintainer|" \
    -e "s|@INSTALLED_SIZE@|$size|" -e "s|@DEPENDS@|$depends|" \
    "$source_dir/packaging/$package.control" >"$root/DEBIAN/control"
  chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
  mkdir -p "$out"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$out/${package}_${version}_${arch}.deb" >/dev/null
  echo "$out/${package}_${version}_${arch}.deb"
}

# The game: its install component, stripped, the man page compressed, its
# dependencies read off the program by dpkg-shlibdeps.
root=$stage/pegwick
DESTDIR=$root cmake --install "$build" --component pegwick >/dev/null
program=$root/usr/lib/pegwick/pegwick
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"
gzip -9n "$root/usr/share/man/man6/pegwick.6"
add_docs "$root" pegwick
gzip -9n <"$source_dir/README.md" >"$root/usr/share/doc/pegwick/README.md.gz"
mkdir -p "$stage/shlibs/debian"
printf 'Source: pegwick\n\nPackage: pegwick\nArchitecture: any\n' >"$stage/shlibs/debian/control"
depends=$(cd "$stage/shlibs" && dpkg-shlibdeps -O "$program" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies of $program" >&2; exit 1; }
build_deb "$root" pegwick "$depends"

# The library: the plain install (library, headers, CMake and pkg-config
# packages, default font, lumo-import), the archive's debug sections
# stripped as dh_strip would; lumo-import's man page, and its libraries
# read off it by dpkg-shlibdeps.
root=$stage/liblumo-dev
DESTDIR=$root cmake --install "$build" >/dev/null
find "$root" -name '*.a' -exec strip --strip-debug --remove-section=.comment --remove-section=.note \
  --enable-deterministic-archives {} +
importer=$root/usr/bin/lumo-import
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$importer"
mkdir -p "$root/usr/share/man/man1"
sed -e "s|@DATE@|$release_date|" -e "s|@VERSION@|$version|" "$source_dir/packaging/lumo-import.1.in" |
  gzip -9n >"$root/usr/share/man/man1/lumo-import.1.gz"
add_docs "$root" liblumo-dev
depends=$(cd "$stage/shlibs" && dpkg-shlibdeps -O "$importer" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies of $importer" >&2; exit 1; }
build_deb "$root" liblumo-dev "$depends"
