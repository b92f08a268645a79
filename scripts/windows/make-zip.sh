#!/usr/bin/env bash
# Builds the Windows program and zips its folder: skinclock.exe with skins\
# beside it, as skinclock\ inside <build dir>/skinclock-windows.zip. The names
# inside are marked UTF-8 (general-purpose bit 11), so unzip tools keep the
# Chinese skin names.
#
#   scripts/windows/make-zip.sh [build dir]     (default: build-windows/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-windows}
"$root/scripts/install-deps.sh" windows
"$root/scripts/windows/build.sh" "$build" skinclock clock_skins
python3 "$root/scripts/windows/zip_program.py" "$build/clock-program" "$build/skinclock-windows.zip"
