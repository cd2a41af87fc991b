#!/usr/bin/env bash
# The Debian packages as a player and a developer get them:
#   run.sh <dist folder> <package build folder> <source folder> <table_expect>
# 1. the validators (lintian, desktop-file-validate, appstreamcli, man,
#    groff) accept them and the version is the same everywhere;
# 2. pegwick installs over an older version, runs from /usr/games under
#    Xvfb with an empty per-user folder (a ranks line, F10's screenshot of
#    that very hand, status 0 on SIGTERM), and purging it leaves nothing
#    under /usr but leaves the player's folder untouched;
# 3. a program builds against the installed liblumo-dev with find_package
#    and with pkg-config, and runs;
# 4. the Linux tarball runs from a folder with spaces in its name.
# It installs and removes packages with apt-get, so it needs root.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "test-package: skipped: it installs and removes packages with apt-get, which needs root"
  exit 0
fi
dist=$(realpath "$1")
build=$(realpath "$2")
source_dir=$(realpath "$3")
table_expect=$(realpath "$4")
. "$source_dir/tests/e2e/lib.bash"
# The version and the rest CMake wrote into the build's release.env.
release() { sed -n "s/^$1=//p" "$build/release.env"; }
version=$(release version)
release_date=$(release release_date)
id=$(release id)
arch=$(dpkg --print-architecture)
game_deb=$dist/pegwick_${version}_$arch.deb
lib_deb=$dist/liblumo-dev_${version}_$arch.deb
work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-test-package.XXXXXX")
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
cleanup() {
  stop_display
  for package in pegwick liblumo-dev; do
    if installed "$package"; then apt-get purge -y -qq "$package" >/dev/null 2>&1 || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
for package in pegwick liblumo-dev; do
  ! installed "$package" || fail "$package is installed already: remove it first"
done

# --- 1. The validators -------------------------------------------------------
lintian_out=$(lintian --fail-on error --display-info --allow-root "$game_deb" "$lib_deb" 2>&1) ||
  { printf '%s\n' "$lintian_out" >&2; fail "lintian reports errors"; }
echo "lintian:"
printf '%s\n' "${lintian_out:-  (nothing)}" | sed 's/^/  /'

tree=$work/tree
dpkg-deb -x "$game_deb" "$tree"
desktop=$tree/usr/share/applications/$id.desktop
metainfo=$tree/usr/share/metainfo/$id.metainfo.xml
man_page=$tree/usr/share/man/man6/pegwick.6.gz
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
grep -qx 'Categories=Game;CardGame;' "$desktop" || fail "the desktop entry is not in Game and CardGame"
appstream_out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
  { printf '%s\n' "$appstream_out" >&2; fail "appstreamcli refuses $metainfo"; }
# The installed tree as software centres read it: metainfo, desktop
# entry and icons together.
tree_out=$(appstreamcli validate-tree --no-net --no-color "$tree" 2>&1) ||
  { printf '%s\n' "$tree_out" >&2; fail "appstreamcli refuses the installed tree"; }
echo "appstreamcli:"
printf '%s\n%s\n' "$appstream_out" "$tree_out" | sed 's/^/  /'
# Both man pages: the game's, and lumo-import's in the library's package.
lib_tree=$(mktemp -d)
dpkg-deb -x "$lib_deb" "$lib_tree"
for page in "$man_page" "$lib_tree/usr/share/man/man1/lumo-import.1.gz"; do
  man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$man_warnings" ] || fail "man --warnings on $page: $man_warnings"
  groff_warnings=$(zcat "$page" | groff -ww -z -man -Tutf8 2>&1)
  [ -z "$groff_warnings" ] || fail "groff -ww on $page: $groff_warnings"
done
rm -rf "$lib_tree"

# One version everywhere: both packages, the man page, the AppStream release.
for deb in "$game_deb" "$lib_deb"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$deb has version $(dpkg-deb -f "$deb" Version)"
done
grep -q "^\.TH PEGWICK 6 \"$release_date\" \"pegwick $version\"" <<<"$(zcat "$man_page")" || fail "the man page is not of $version"
grep -q "<release version=\"$version\" date=\"$release_date\"/>" "$metainfo" || fail "the AppStream release is not $version"
# The dependencies are those of the program, libraries with their versions.
depends=$(dpkg-deb -f "$game_deb" Depends)
[[ $depends == *"libsdl2-2.0-0 (>= "* && $depends == *"libc6 (>= "* ]] || fail "pegwick depends on: $depends"
# The layout: the program's folder and the links to it.
[ "$(readlink "$tree/usr/games/pegwick")" = ../lib/pegwick/pegwick ] || fail "/usr/games/pegwick is not a link to the program"
[ "$(readlink "$tree/usr/lib/pegwick/assets")" = ../../share/pegwick/assets ] || fail "the assets link is wrong"
for size in 16 32 48 64 128 256; do
  icon=$tree/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "$icon is not $size pixels square"
done
grep -q ' \./usr/lib/[a-z0-9_-]*/liblumo\.a$' <<<"$(dpkg-deb -c "$lib_deb")" || fail "liblumo-dev has no liblumo.a"

# --- 2. pegwick: upgrade, run, purge ---------------------------------------
# An older version of the same package, with a file the new one no longer
# has: the upgrade must replace it and take that file away.
old=$work/old
dpkg-deb -R "$game_deb" "$old"
sed -i "s/^Version: .*/Version: $version~old1/" "$old/DEBIAN/control"
echo "retired" >"$old/usr/share/pegwick/assets/retired.txt"
(cd "$old" && md5sum usr/share/pegwick/assets/retired.txt) >>"$old/DEBIAN/md5sums"
dpkg-deb --root-owner-group -b "$old" "$work/pegwick_old.deb" >/dev/null
apt-get install -y -qq "$work/pegwick_old.deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "installing the old version"; }
[ "$(dpkg-query -W -f='${Version}' pegwick)" = "$version~old1" ] || fail "the old version is not installed"
apt-get install -y -qq "$game_deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "upgrading to $version"; }
[ "$(dpkg-query -W -f='${Version}' pegwick)" = "$version" ] || fail "the upgrade left $(dpkg-query -W -f='${Version}' pegwick)"
[ ! -e /usr/share/pegwick/assets/retired.txt ] || fail "the upgrade left the old version's retired.txt"
dpkg --verify pegwick || fail "the upgraded files differ from the package's"
echo "upgrade from $version~old1 to $version: ok"

fresh_home
player=$HOME/.local/share/brindle/pegwick
start_display 1024x768x24
first_second=$(date +%s)
start_program /usr/games/pegwick
wait_for_output "@[" 20
last_second=$(date +%s)
grep -qF "basePath: /usr/lib/pegwick/" "$OUT" || { cat "$OUT" >&2; fail "the program did not find its folder through the link"; }
focus_window
# The pointer to screen pixel (50, 60), as the expected tables draw it.
xdotool mousemove --window "$window" 202 242
sleep 0.5
xdotool key --window "$window" F10
xdotool key --window "$window" F9
for _ in $(seq 100); do
  ls "$player"/screenshots/*.png "$player"/video/*.gif >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.5
stop_program
PROGRAM_PID=
[ "$(grep -c '^@\[' "$OUT")" -eq 1 ] || { cat "$OUT" >&2; fail "expected one ranks line"; }
shot=$(find "$player/screenshots" -name "*.png" 2>/dev/null | head -n1 || true)
[ -n "$shot" ] || { cat "$OUT" >&2; fail "F10 wrote no screenshot"; }
ls "$player"/video/*.gif >/dev/null 2>&1 || fail "F9 wrote no recording"
# The screenshot is the table of the hand the ranks line names.
"$table_expect" /usr/share/pegwick/assets "$first_second" "$last_second" 50 60 "$work" 2>"$work/expect.log" | tr -d '\r' >"$work/expected"
ranks=$(grep -m1 '^@\[' "$OUT" | tr -d '\r')
matched=""
for picture in "$work"/table-*.png; do
  second=$(basename "$picture" .png)
  second=${second#table-}
  [ "$(compare -metric AE "$shot" "$picture" null: 2>&1 || true)" = 0 ] || continue
  grep -qxF "$second: $ranks" "$work/expected" && matched=$second
done
[ -n "$matched" ] || { cat "$work/expected" >&2; fail "the screenshot is not the table of $ranks"; }
echo "installed game: $ranks, its table in $shot: ok"

# A player's files survive purging the package: settings, screenshots and
# recordings stay byte for byte.
printf '[keys]\nup=w\n' >"$player/config.ini"
before=$(cd "$player" && find . -type f -exec sha256sum {} + | sort)
package_paths=$(dpkg-deb -c "$game_deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')
apt-get purge -y -qq pegwick >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "removing pegwick"; }
after=$(cd "$player" && find . -type f -exec sha256sum {} + | sort)
[ "$before" = "$after" ] || fail "purging pegwick changed the player's folder"
[ "$(wc -l <<<"$after")" -eq 3 ] || fail "the player's folder holds: $after"
left=""
for path in $package_paths /usr/lib/pegwick /usr/share/pegwick /usr/share/doc/pegwick; do
  if [ -e "$path" ] || [ -L "$path" ]; then left+=" $path"; fi
done
[ -z "$left" ] || fail "purging pegwick left:$left"
echo "purge: nothing left under /usr, the player's 3 files untouched: ok"
rm -rf "$TEST_HOME"

# --- 3. liblumo-dev: a program built against /usr ----------------------------
apt-get install -y -qq "$lib_deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "installing liblumo-dev"; }
expected='consumer: drew 5 frames, "lumo" 16 pixels wide in 30 pixels of ink'
run_consumer() {
  local out
  out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/home" "$2" 2>"$work/stderr") ||
    { cat "$work/stderr" >&2; fail "$1: the program failed"; }
  tr -d '\r' <<<"$out" | grep -qxF "$expected" || { printf '%s\n' "$out" >&2; fail "$1: expected: $expected"; }
  echo "liblumo-dev, $1: ok"
}
cmake -S "$source_dir/tests/consumer" -B "$work/find" -DCMAKE_BUILD_TYPE=Release >"$work/find.log" 2>&1 ||
  { cat "$work/find.log" >&2; fail "find_package(lumo) against /usr"; }
lumo_dir=$(sed -n 's/^lumo_DIR:PATH=//p' "$work/find/CMakeCache.txt")
[[ $lumo_dir == /usr/lib/*/cmake/lumo ]] || fail "find_package found lumo in $lumo_dir"
cmake --build "$work/find" -j2 >"$work/find.log" 2>&1 || { cat "$work/find.log" >&2; fail "building with find_package"; }
run_consumer find_package "$work/find/consumer"
assetdir=$(realpath "$(pkg-config --variable=assetdir lumo)")
[ "$assetdir" = /usr/share/lumo/assets ] || fail "pkg-config names the font folder $assetdir"
# shellcheck disable=SC2046  # the flags are words
c++ -std=c++20 -O2 -o "$work/pc-consumer" "$source_dir/tests/consumer/main.cpp" \
  -DLUMO_FONT_DIR="\"$assetdir\"" $(pkg-config --static --cflags --libs lumo) || fail "building with pkg-config"
run_consumer pkg-config "$work/pc-consumer"
# The installed importer: a paletted PNG in two of pico8's colours becomes
# an RGBA sheet of exactly those colours.
convert -size 2x1 xc:'#fff1e8' -fill '#000000' -draw 'point 1,0' PNG8:"$work/paletted.png"
lumo-import sheet "$work/paletted.png" "$work/sheet.png" >"$work/import.log" 2>&1 ||
  { cat "$work/import.log" >&2; fail "the installed lumo-import refused a paletted sheet"; }
[ "$(identify -format '%[png:IHDR.color_type] ' "$work/sheet.png")" = "6 (RGBA) " ] &&
  [ "$(convert "$work/sheet.png" -format '%[hex:p{0,0}] %[hex:p{1,0}]' info:)" = "FFF1E8FF 000000FF" ] ||
  fail "the installed lumo-import did not write the RGBA sheet"
echo "liblumo-dev, lumo-import: ok"
lib_paths=$(dpkg-deb -c "$lib_deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')
apt-get purge -y -qq liblumo-dev >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "removing liblumo-dev"; }
left=""
for path in $lib_paths /usr/share/lumo /usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/cmake/lumo; do
  if [ -e "$path" ] || [ -L "$path" ]; then left+=" $path"; fi
done
[ -z "$left" ] || fail "purging liblumo-dev left:$left"

# --- 4. The Linux tarball, unpacked anywhere ----------------------------------
tarball=$("$source_dir/scripts/linux-tarball.sh" "$build" "$work")
place="$work/some games/here"
mkdir -p "$place"
tar -C "$place" -xzf "$tarball"
folder="$place/$(basename "$tarball" .tar.gz)"
for file in pegwick assets/sprites.png assets/font.png README.md LICENSE licences/stb.txt; do
  [ -e "$folder/$file" ] || fail "the tarball has no $file"
done
fresh_home
start_program env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$folder/pegwick"
wait_for_output "@[" 20
grep -qF "basePath: $folder/" "$OUT" || { cat "$OUT" >&2; fail "the unpacked program did not find its folder"; }
stop_program
PROGRAM_PID=
rm -rf "$TEST_HOME"
echo "tarball $(basename "$tarball"): runs from where it is unpacked: ok"
echo "test-package: ok"
