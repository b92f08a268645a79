#!/usr/bin/env bash
# The clock beside the desktop clocks people run, one at a time on a private
# Xvfb, in one table: start-up, idle CPU (clock and X server), context
# switches, memory, threads, and this clock's ratios to each peer.
#
#   bench/run_peers.sh [--install] [--seconds 60] [--starts 5] [--settle 2] [--only NAME]...
#                      [--qt-env NAME=VALUE]...
#
# --install first installs, with apt-get, the peers and tools that are missing.
# BUILD_DIR (default build-bench beside this folder) is configured (Release)
# and built as needed. Everything started here is ended on the way out, on
# error and on Ctrl-C too; no Xvfb stays behind.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$here")
build=${BUILD_DIR:-$source_dir/build-bench}

args=()
install=0
for a in "$@"; do
  if [[ $a == --install ]]; then install=1; else args+=("$a"); fi
done
if ((install)); then
  wanted=(xvfb python3 python3-xlib x11-apps buici-clock xarclock swisswatch)
  missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    sudo=; [[ $(id -u) -eq 0 ]] || sudo=sudo
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  fi
fi

for tool in Xvfb /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "run_peers.sh: $tool is missing (apt-get install xvfb python3)" >&2; exit 2; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
  { echo "run_peers.sh: Debian's python3-xlib is missing (apt-get install python3-xlib)" >&2; exit 2; }

if [[ ! -f $build/build.ninja && ! -f $build/Makefile ]]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$build" --target skinclock bare_qt_window >&2

state=$(mktemp -d "${TMPDIR:-/tmp}/run-peers-XXXXXX")
helper=

# Ends one recorded process, only if that pid is still the process started
# (same start time), first politely, then for good.
end_recorded() {
  local pid=$1 started=$2 now
  now=$(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{print $20}') || return 0
  [[ -n $now && $now == "$started" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    [[ -e /proc/$pid ]] || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [[ -n $helper ]] && kill -0 "$helper" 2>/dev/null; then
    kill -TERM "$helper" 2>/dev/null || true
    wait "$helper" 2>/dev/null || true
  fi
  if [[ -f $state/pids ]]; then
    # Newest first: the clocks before the X server they draw on.
    while read -r pid started; do end_recorded "$pid" "$started"; done < <(tac "$state/pids")
  fi
  [[ -f $state/programs.log ]] && cp "$state/programs.log" "$build/run_peers-programs.log" 2>/dev/null
  rm -rf "$state"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# In the background and waited for, so that a signal reaches the trap at once.
/usr/bin/python3 "$here/peers.py" --build "$build" --state "$state" ${args[@]+"${args[@]}"} &
helper=$!
wait "$helper"
