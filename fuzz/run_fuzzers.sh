#!/bin/bash
# Builds the picture fuzz targets with clang++ (libFuzzer, ASan, UBSan)
# straight from the sources and runs them side by side.
#
#   fuzz/run_fuzzers.sh SECONDS [TARGET...]
#
# SECONDS: how long each target runs. TARGETs: face object gif png jpeg bmp
# icon pcx (all when none are named). Each target starts from the test
# fixtures of its format (all fixtures for face and object) and goes on
# after a crash, so that all findings are counted. Work files, corpora and
# crash inputs go to $FUZZ_WORK_DIR (default /tmp/picture-fuzz); the
# corpora are kept between runs. To replay a saved input:
#   $FUZZ_WORK_DIR/fuzz_TARGET $FUZZ_WORK_DIR/artifacts_TARGET/crash-...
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
    "$work"/obj/*.o -lpng -ljpeg -lz -o "$work/fuzz_$target" &
done
wait

# The fixtures a target starts from: all of them for the entry points, its
# own format's for a format target; never the ones about the pixel cap,
# which only make every run slow.
is_seed() {
  case "$1:$(basename "$2")" in
    *:*.py | *:*over_cap*) return 1 ;;
    face:* | object:* | icon:ico_* | icon:cur_*) return 0 ;;
    "$1":"$1"_*) return 0 ;;
    *) return 1 ;;
  esac
}

# Runs one target until its time is up. libFuzzer stops at the first crash,
# timeout or out-of-memory input (saved under artifacts_TARGET), so the
# target is started again from its corpus with the time that is left; the
# executions of all runs are added up from libFuzzer's final statistics.
fuzz_target() {
  local target=$1 seeds=$work/seeds_$1 corpus=$work/corpus_$1 artifacts=$work/artifacts_$1/
  local log=$work/log_$1.txt deadline=$((SECONDS + seconds)) executions=0 run
  : > "$log"
  while [ $SECONDS -lt $deadline ]; do
    run=$( (cd "$work" && "./fuzz_$target" -max_total_time=$((deadline - SECONDS)) -timeout=10 \
              -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" \
              "$corpus" "$seeds") 2>&1 || true)
    echo "$run" >> "$log"
    executions=$((executions + $(echo "$run" | sed -n 's/^stat::number_of_executed_units: *//p' | tail -1 | grep . || echo 0)))
  done
  echo "$executions" > "$work/executions_$target"
}

for target in "${targets[@]}"; do
  seeds=$work/seeds_$target artifacts=$work/artifacts_$target
  rm -rf "$seeds" "$artifacts"
  mkdir -p "$seeds" "$work/corpus_$target" "$artifacts"
  for file in "$fixtures"/*; do
    if is_seed "$target" "$file"; then cp "$file" "$seeds/"; fi
  done
  fuzz_target "$target" &
done
wait

count() { find "$work/artifacts_$1" -name "$2-*" | wc -l; }
printf '%-8s %14s %8s %9s %6s\n' target executions crashes timeouts ooms
for target in "${targets[@]}"; do
  printf '%-8s %14s %8s %9s %6s\n' "$target" "$(cat "$work/executions_$target")" "$(count "$target" crash)" \
    "$(count "$target" timeout)" "$(( $(count "$target" oom) + $(count "$target" leak) ))"
done
