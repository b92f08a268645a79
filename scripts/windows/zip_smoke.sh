#!/usr/bin/env bash
# The zip as a user gets it: unpacked into a fresh folder, its skinclock.exe
# started under Wine on a virtual display. Its window must come up, showing
# the face, and Esc must end the program with exit code 0.
#
#   scripts/windows/zip_smoke.sh <zip> <scratch dir>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=${1:?usage: zip_smoke.sh <zip> <scratch dir>}
scratch=${2:?usage: zip_smoke.sh <zip> <scratch dir>}
rm -rf "$scratch"
mkdir -p "$scratch/unpacked"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$scratch/unpacked"
[ -f "$scratch/unpacked/skinclock/skins/蓝色/背景.gif" ] || { echo "zip_smoke: the Chinese names did not survive" >&2; exit 1; }

# shellcheck source=wine-env.sh
. "$root/scripts/windows/wine-env.sh"
clock_wine_prefix "$scratch/wine-prefix"

exec 7<> <(:)
Xvfb -displayfd 7 -noreset -screen 0 800x600x24 >/dev/null 2>&1 &
xvfb=$!
wine_pid=
finish() {
  [ -n "$wine_pid" ] && kill "$wine_pid" 2>/dev/null || true
  clock_wine_end
  kill "$xvfb" 2>/dev/null || true
}
trap finish EXIT
read -r -t 10 display <&7
export DISPLAY=:$display

(cd "$scratch/unpacked/skinclock" && exec wine ./skinclock.exe) &
wine_pid=$!
window=
for _ in $(seq 1 60); do
  window=$(xdotool search --onlyvisible --class skinclock.exe 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.25
done
[ -n "$window" ] || { echo "zip_smoke: no window of skinclock.exe" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -gt 100 ] && [ "$HEIGHT" -gt 100 ] || { echo "zip_smoke: window ${WIDTH}x${HEIGHT}" >&2; exit 1; }
# A painted face has hundreds of colours; a window left unpainted has one.
sleep 1
colours=$(import -display "$DISPLAY" -window "$window" "$scratch/window.png" && convert "$scratch/window.png" -format %k info:)
[ "$colours" -gt 50 ] || { echo "zip_smoke: the window shows $colours colours" >&2; exit 1; }

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key Escape
for _ in $(seq 1 40); do
  kill -0 "$wine_pid" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$wine_pid" 2>/dev/null; then
  echo "zip_smoke: Esc did not end the program" >&2
  exit 1
fi
code=0
wait "$wine_pid" || code=$?
wine_pid=
[ "$code" -eq 0 ] || { echo "zip_smoke: exit code $code" >&2; exit 1; }
echo "zip_smoke: the zipped program starts (window ${WIDTH}x${HEIGHT}, $colours colours) and ends with Esc"
