#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
jobs=$(nproc)

# The tests in a real X server drive the program with the pointer and read
# the screen back; on a loaded machine a step can miss its moment, so each
# of them gets up to three tries, and they run at half the parallelism.
run_tests() {
  (cd "$1" && ctest --output-on-failure -j"$jobs" -LE x11)
  (cd "$1" && ctest --output-on-failure -j"$(( (jobs + 1) / 2 ))" -L x11 --repeat until-pass:3)
}

# CI turns compiler warnings into errors (CLOCK_WERROR=ON).
werror=-DCLOCK_WERROR=${CLOCK_WERROR:-OFF}

# The Windows program first: the X11 scenarios run it under Wine too.
if [ -x "$root/scripts/windows/build.sh" ]; then
  "$root/scripts/windows/build.sh" "$root/build-windows" skinclock_testable
  export CLOCK_WINDOWS_TESTS_REQUIRED=1
fi

"$root/scripts/build.sh" "$root/build" "$werror"
run_tests "$root/build"

"$root/scripts/build.sh" "$root/build-asan" -DCLOCK_SANITIZE=ON -DCLOCK_BENCH=OFF "$werror"
run_tests "$root/build-asan"
