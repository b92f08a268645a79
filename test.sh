#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, then the Windows
# build's own tests under Wine (the Windows program, cross-built with
# MinGW-w64, is built first: the X11 scenarios run it too).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh" windows
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)

# The tests in a real X server drive the program with the pointer and read
# the screen back; on a loaded machine a step can miss its moment, so each
# of them gets up to three tries, and they run at half the parallelism.
# What needed a second try is printed, so that flakiness cannot hide.
run_tests() {
  (cd "$1" && ctest --output-on-failure -j"$jobs" -LE x11)
  local log status=0
  log=$(mktemp)
  (cd "$1" && ctest --output-on-failure -j"$(( (jobs + 1) / 2 ))" -L x11 --repeat until-pass:3) | tee "$log" ||
    status=$?
  report_tries "$log"
  rm -f "$log"
  return "$status"
}

# From ctest's output: the X11 tests with a failed try, and those skipped.
report_tries() {
  local retried skipped
  retried=$(grep -E 'Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)' "$1" |
            sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/' | sort -u || true)
  skipped=$(grep -E 'Test +#[0-9]+: .*\*\*\*Skipped' "$1" | sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/' | sort -u || true)
  echo "X11 tests that needed another try: $(grep -c . <<<"$retried" || true)"
  [ -n "$retried" ] && sed 's/^/  /' <<<"$retried"
  echo "X11 tests skipped: $(grep -c . <<<"$skipped" || true)"
  [ -n "$skipped" ] && sed 's/^/  /' <<<"$skipped"
  return 0
}

# CI turns compiler warnings into errors (CLOCK_WERROR=ON).
werror=-DCLOCK_WERROR=${CLOCK_WERROR:-OFF}

# The Windows program first: the X11 scenarios run it under Wine too.
if [ -x "$root/scripts/windows/build.sh" ]; then
  "$root/scripts/windows/build.sh" "$root/build-windows" skinclock_testable
  export CLOCK_WINDOWS_TESTS_REQUIRED=1
fi

"$root/scripts/build.sh" "$root/build" -DCLOCK_TESTS=ON -DCLOCK_BENCH=ON "$werror"
run_tests "$root/build"

"$root/scripts/build.sh" "$root/build-asan" -DCLOCK_SANITIZE=ON -DCLOCK_TESTS=ON -DCLOCK_BENCH=OFF "$werror"
run_tests "$root/build-asan"

# The core, the decoders and the animation engine built for Windows, their
# tests under Wine, and the program folder's zip.
CLOCK_JOBS=$jobs "$root/scripts/windows/test.sh" "$root/build-windows"
