#!/bin/bash
# Builds the picture fuzz targets with clang++ (libFuzzer, ASan, UBSan)
# straight from the sources and runs them side by side.
#
#   fuzz/run_fuzzers.sh SECONDS [TARGET...]
#
# SECONDS: how long each target runs. TARGETs: face object gif png jpeg bmp
# icon pcx (all when none are named). Each target starts from the test
# fixtures of its format (all fixtures for face and object) and keeps going
# after a crash, so that all findings are counted. Work files, corpora and
# crash inputs go to $FUZZ_WORK_DIR (default /tmp/picture-fuzz).
set -eu
seconds=${1:?usage: run_fuzzers.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(face object gif png jpeg bmp icon pcx)

root=$(cd "$(dirname "$0")/.." && pwd)
work=${FUZZ_WORK_DIR:-/tmp/picture-fuzz}
fixtures=$root/tests/picture/fixtures
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$root")
mkdir -p "$work/obj"

# The decoders once, then one small binary per target.
for source in "$root"/platform/picture/*.cpp; do
  clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$work/obj/$(basename "$source" .cpp).o" &
done
wait
for target in "${targets[@]}"; do
  clang++ "${flags[@]}" -fsanitize=fuzzer -DPICTURE_FUZZ_TARGET="\"$target\"" "$root/fuzz/picture_fuzzer.cpp" \
    "$work"/obj/*.o -lgif -lpng -ljpeg -lz -o "$work/fuzz_$target" &
done
wait

seed_pattern() {
  case $1 in
    face | object) echo '*' ;;
    icon) echo '[ic][cu][or]_*' ;;
    *) echo "$1_*" ;;
  esac
}

for target in "${targets[@]}"; do
  seeds=$work/seeds_$target corpus=$work/corpus_$target artifacts=$work/artifacts_$target/
  rm -rf "$seeds" "$artifacts"
  mkdir -p "$seeds" "$corpus" "$artifacts"
  pattern=$(seed_pattern "$target")
  for file in "$fixtures"/$pattern; do
    case $file in *.py | *over_cap*) ;; *) cp "$file" "$seeds/" ;; esac
  done
  (cd "$work" && "./fuzz_$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
     -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
     -artifact_prefix="$artifacts" "$corpus" "$seeds" > "$work/log_$target.txt" 2>&1) &
done
wait

printf '%-8s %14s %8s %9s %6s\n' target executions crashes timeouts ooms
for target in "${targets[@]}"; do
  log=$work/log_$target.txt artifacts=$work/artifacts_$target
  executions=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  count() { find "$artifacts" -name "$1-*" | wc -l; }
  printf '%-8s %14s %8s %9s %6s\n' "$target" "${executions:-?}" "$(count crash)" "$(count timeout)" \
    "$(( $(count oom) + $(count leak) ))"
done
