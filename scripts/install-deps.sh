#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those already
# installed:
#   install-deps.sh         what building and running the game needs
#   install-deps.sh --test  that, and what the tests and benchmarks need too
#   install-deps.sh --web   what building for the browser needs (SDL2 for
#                           the web is built from Debian's source package
#                           by web-sdl2.sh)
#   install-deps.sh --web-test  that, and what the browser tests need (the
#                           test tools of --test, Chromium, giflib's tools);
#                           their npm packages come from tests/web
#   install-deps.sh --windows  what the Windows cross build and its tests
#                           under wine need (the libraries themselves are
#                           built for Windows by windows-deps.sh)
#   install-deps.sh --package  what the Debian packages, the release bundles
#                           and their checks need (the test tools of --test,
#                           dpkg-dev, the validators, zip)
set -euo pipefail

# Compiler, build tools and the libraries lumo is built on; libpng and zstd
# for lumo-import, which reads every kind of PNG and compressed map layers.
packages=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libstb-dev zlib1g-dev nlohmann-json3-dev
  libpng-dev libzstd-dev
)
# GoogleTest, Google Benchmark, giflib (the tests' GIF decoder and the
# benchmarks' reference encoder) and the end-to-end tests' display, input,
# keyboard-setting (xset) and screenshot tools, and a window manager (openbox).
test_packages=(
  libgtest-dev libbenchmark-dev libgif-dev
  xvfb xauth xdotool x11-apps x11-xserver-utils imagemagick openbox
)

# Emscripten (Debian's, with its clang, lld, binaryen and node) and
# dpkg-dev, which unpacks SDL2's source package.
web_packages=(emscripten dpkg-dev cmake pkg-config ccache)
# Chromium, driven headless by puppeteer-core from npm; giftext decodes the
# downloaded recordings with giflib.
web_test_packages=(chromium giflib-tools imagemagick)

# mingw-w64 with posix threads, its zlib, wine to run the tests, dpkg-dev
# for the source packages, GoogleTest's sources, stb and nlohmann-json's
# headers, and the end-to-end tools of --test plus zip.
windows_packages=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev cmake pkg-config ccache
  libgtest-dev libstb-dev nlohmann-json3-dev xvfb xauth xdotool imagemagick zip unzip
)

# dpkg-deb and dpkg-shlibdeps, the packages' validators (lintian,
# desktop-file-validate, appstreamcli, man and groff for the man page) and
# zip for the web bundle.
package_packages=(dpkg-dev lintian desktop-file-utils appstream man-db groff-base zip unzip)

case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  --web) packages=("${web_packages[@]}") ;;
  --windows) packages=("${windows_packages[@]}") ;;
  --package) packages+=("${test_packages[@]}" "${package_packages[@]}") ;;
  --web-test)
    packages=("${web_packages[@]}" "${web_test_packages[@]}")
    # npm comes with some node builds; Debian's npm only where it does not.
    command -v npm >/dev/null || packages+=(npm)
    ;;
  *)
    echo "usage: $0 [--test | --web | --web-test | --windows | --package]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
