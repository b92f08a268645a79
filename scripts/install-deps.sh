#!/usr/bin/env bash
# Installs what the clock needs on Debian 12:
#   install-deps.sh run      to build and start it (start.sh)
#   install-deps.sh test     that and what its tests and benchmarks need (the default)
#   install-deps.sh windows  that and what the Windows build and its tests need
#                            (test.sh): MinGW-w64, Wine, NASM for libjpeg-turbo's
#                            SIMD code, GoogleTest's sources, zlib for MinGW,
#                            dpkg-dev (dpkg-source unpacks the picture libraries'
#                            Debian sources) and the locale sources that Wine's
#                            Chinese locale is compiled from
set -euo pipefail
set_name=${1:-test}

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libxcb1-dev libxcursor1 libxrender1 libxkbcommon-x11-0
  libpng-dev zlib1g-dev libjpeg62-turbo-dev
  fonts-wqy-microhei
  # start.sh without a display: a virtual one, its root colour, a screenshot
  xvfb x11-utils x11-xserver-utils imagemagick
)
test_packages=(
  libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xdotool x11-apps openbox
  libx11-dev libxext-dev libxtst-dev
  faketime libfaketime strace
  python3 python3-pil python3-xlib
)

windows_packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev nasm
  wine64 wine fonts-wine
  googletest dpkg-dev locales
)

case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  windows) packages=("${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
  *) echo "usage: $0 [run|test|windows]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
