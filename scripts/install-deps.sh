#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those already
# installed:
#   install-deps.sh         what building and running the game needs
#   install-deps.sh --test  that, and what the tests and benchmarks need too
set -euo pipefail

# Compiler, build tools and the libraries lumo is built on.
packages=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libstb-dev zlib1g-dev nlohmann-json3-dev
)
# GoogleTest, Google Benchmark, giflib (the tests' GIF decoder and the
# benchmarks' reference encoder) and the end-to-end tests' display, input,
# keyboard-setting (xset) and screenshot tools.
test_packages=(
  libgtest-dev libbenchmark-dev libgif-dev
  xvfb xauth xdotool x11-apps x11-xserver-utils imagemagick
)

case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 [--test]" >&2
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
