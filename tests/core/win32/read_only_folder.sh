#!/usr/bin/env bash
# A settings file the user may write, in a folder that refuses new files (an
# installation folder): a save cannot make its temporary file there and
# rewrites the file in place. Root may write any folder, so the folder is made
# to refuse by a read-only bind mount in a mount namespace of this test's own,
# with a writable file bound over the settings file inside it; the Windows
# test program and its own wineserver (which does the file system calls) run
# inside that namespace.
#   read_only_folder.sh <platform_core_tests.exe>
set -euo pipefail
tests=${1:?usage: read_only_folder.sh <platform_core_tests.exe>}
root=$(cd "$(dirname "$0")/../../.." && pwd)

if ! unshare -m true 2>/dev/null; then
  if [ "${CI:-}" = true ]; then echo "unshare -m is not permitted here" >&2; exit 1; fi
  echo "unshare -m is not permitted here: skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/folder"
printf 'old content' > "$work/folder/settings.ini"
cp "$work/folder/settings.ini" "$work/writable.ini"

. "$root/scripts/windows/wine-env.sh"
clock_wine_prefix "$work/prefix"
folder="Z:$(printf '%s' "$work/folder" | tr / '\\')"

status=0
WORK=$work TESTS=$tests CLOCK_READ_ONLY_FOLDER=$folder unshare -m bash -c '
  set -e
  mount --bind "$WORK/folder" "$WORK/folder"
  mount -o remount,bind,ro "$WORK/folder"
  mount --bind "$WORK/writable.ini" "$WORK/folder/settings.ini"
  status=0
  wine "$TESTS" --gtest_filter="Win32ReadOnlyFolder.*" --gtest_brief=1 || status=$?
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  exit $status' || status=$?
[ "$status" -eq 0 ] || exit "$status"

# What the program wrote went into the file itself, and nothing beside it.
[ "$(cat "$work/writable.ini")" = short ] || { echo "the file holds: $(cat "$work/writable.ini")" >&2; exit 1; }
[ "$(ls -A "$work/folder")" = settings.ini ] || { echo "the folder holds: $(ls -A "$work/folder")" >&2; exit 1; }
echo "rewritten in place"
