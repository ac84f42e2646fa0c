#!/usr/bin/env bash
# Builds every libFuzzer target under tests/fuzz with clang and runs each for a
# bounded time, starting from the seed corpus in tests/fuzz/corpus/<name>.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVOTH_FUZZ=ON -DTARVOTH_BENCH=OFF >/dev/null
targets=()
for src in "$root"/tests/fuzz/*.cpp; do
  [ -e "$src" ] || continue
  targets+=("$(basename "$src" .cpp)")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  seeds="$root/tests/fuzz/corpus/$t"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  echo "fuzzing $t for ${seconds}s"
  "$build/tests/$t" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done
echo "fuzzing finished: ${#targets[@]} targets, no crash"
