#!/usr/bin/env bash
# Sets up, builds and starts the clock. Without a display it runs on a
# virtual one and writes a screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
program="$root/build/clock-program/skinclock"
echo "The program directory is $root/build/clock-program (copy it anywhere)."

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program"
fi

echo "No display: starting the clock on a virtual display (Xvfb)."
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -noreset 2>/dev/null)
read -r display <&3
export DISPLAY=":$display"
xsetroot -solid '#3a6ea5' 2>/dev/null || true
"$program" &
clock=$!
sleep 3
shot="$root/build/screenshot.png"
import -window root "$shot"
echo "Screenshot written to $shot"
echo "The clock runs on $DISPLAY (pid $clock); press Ctrl+C to stop it."
trap 'kill $clock 2>/dev/null; pkill -P $$ Xvfb 2>/dev/null' EXIT
wait $clock
