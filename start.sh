#!/usr/bin/env bash
# Sets up, builds and starts the clock. Without a display it runs on a
# virtual one and writes a screenshot.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

clock="" xvfb="" runtime=""
stop() {
  [ -n "$clock" ] && kill "$clock" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  [ -n "$runtime" ] && rm -rf "$runtime"
  return 0
}
trap stop EXIT
trap 'exit 130' INT TERM

"$root/scripts/install-deps.sh" run
# The program alone: no tests or benchmarks (test.sh turns them back on).
"$root/scripts/build.sh" "$root/build" -DCLOCK_TESTS=OFF -DCLOCK_BENCH=OFF
program="$root/build/clock-program/skinclock"
echo "The program directory is $root/build/clock-program (copy it anywhere)."

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  trap - EXIT INT TERM
  exec "$program"
fi

echo "No display: starting the clock on a virtual display (Xvfb)."
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR=$runtime
chmod 700 "$runtime"
# Xvfb picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset 3>"$runtime/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$runtime/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$runtime/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$runtime/display")"
xsetroot -solid '#3a6ea5' 2>/dev/null || true
"$program" &
clock=$!
sleep 3
shot="$root/build/screenshot.png"
import -window root "$shot"
echo "Screenshot written to $shot"
echo "The clock runs on $DISPLAY (pid $clock); press Ctrl+C to stop it."
wait "$clock" || true
clock=""
