#!/usr/bin/env bash
# Builds the Windows side and runs its tests under Wine:
#   the picture libraries (cached after the first run), build-windows/ with
#   the MinGW-w64 toolchain, a fresh Wine prefix from the machine's template,
#   the cross-built unit tests through ctest, and the end of this run's
#   wineserver. Prints how long each part took.
#
#   scripts/windows/test.sh [build dir]     (default: build-windows/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-windows}
jobs=${CLOCK_JOBS:-$(nproc)}
cache=${CLOCK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skinclock-windows}
deps=${CLOCK_WINDOWS_DEPS:-$cache/deps}
export CLOCK_WINDOWS_DEPS=$deps CLOCK_JOBS=$jobs

timings=()
step_start=0
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }
begin() { step_start=$(now_ms); }
took() {
  local ms=$(($(now_ms) - step_start))
  timings+=("$(printf '  %-20s %4d.%01d s' "$1" $((ms / 1000)) $((ms % 1000 / 100)))")
}

begin
"$root/scripts/windows/build-deps.sh" "$deps"
took "dependencies"

begin
"$root/scripts/windows/build.sh" "$build"
took "build"

# shellcheck source=wine-env.sh
. "$root/scripts/windows/wine-env.sh"
begin
clock_wine_prefix "$build/wine-prefix"
trap clock_wine_end EXIT
took "wine prefix"

begin
# The tests make their files under the prefix's own temporary directory.
(cd "$build" && ctest --output-on-failure -j"$jobs")
took "tests under wine"

begin
clock_wine_end
trap - EXIT
took "wineserver end"

# The program folder's zip, once the build has the program.
if [ -f "$build/clock-program/skinclock.exe" ]; then
  begin
  python3 "$root/scripts/windows/zip_program.py" "$build/clock-program" "$build/skinclock-windows.zip"
  took "zip"
  begin
  "$root/scripts/windows/zip_smoke.sh" "$build/skinclock-windows.zip" "$build/zip-smoke"
  took "zipped program run"
fi

printf '%s\n' "Windows test run:" "${timings[@]}"
