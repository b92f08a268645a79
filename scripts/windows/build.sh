#!/usr/bin/env bash
# Cross-builds the Windows side into a build directory: the picture libraries
# first (built once, then cached), then the project with the MinGW-w64
# toolchain. Extra arguments name the targets (default: all). CLOCK_WERROR=ON
# (CI) makes compiler warnings errors, as in the Linux builds.
#
#   scripts/windows/build.sh [build dir] [target...]    (default: build-windows/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-windows}
shift || true
jobs=${CLOCK_JOBS:-$(nproc)}
cache=${CLOCK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skinclock-windows}
deps=${CLOCK_WINDOWS_DEPS:-$cache/deps}

"$root/scripts/windows/build-deps.sh" "$deps"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCLOCK_WINDOWS_DEPS="$deps" \
  -DCLOCK_WERROR="${CLOCK_WERROR:-OFF}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$jobs" "${targets[@]}"
