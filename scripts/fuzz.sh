#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: runs the fuzz targets (all of them by default; a target is
# named as in fuzz/corpus/, e.g. kvx) for SECONDS each (60 by default) on the clang build of
# the test command, and prints per target: seconds, inputs run, inputs per second, corpus size
# and crash files found. The growing corpus and the crash files stay outside the tree, in
# $LUMTAR_FUZZ_WORK (~/.cache/lumtar-fuzz by default); the seeds in fuzz/corpus/ are only read.
# Exit 1 when a target found a crash, a leak, a time-out or a broken property.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${LUMTAR_FUZZ_BUILD:-$top/build-clang}
work=${LUMTAR_FUZZ_WORK:-$HOME/.cache/lumtar-fuzz}

if (($# == 0)); then
  set -- $(ls "$top/fuzz/corpus")
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  "$top/scripts/install-deps.sh"
  CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMTAR_GUI=OFF \
    -DLUMTAR_SANITIZE=ON -DLUMTAR_BENCH=OFF -DLUMTAR_FUZZ=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${@/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
rows=()
for target in "$@"; do
  corpus=$work/$target/corpus
  crashes=$work/$target/crashes
  mkdir -p "$corpus" "$crashes"
  before=$(find "$crashes" -type f | wc -l)
  log=$work/$target/last-run.log
  echo "== fuzz_$target for ${seconds}s (log: $log)"
  set +e
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$corpus" "$top/fuzz/corpus/$target" >"$log" 2>&1
  status=$?
  set -e
  # libFuzzer's closing statistics: "stat::number_of_executed_units: N" and so on.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(($(find "$crashes" -type f | wc -l) - before))
  if ((status != 0 || found > 0)); then
    failed=1
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 || true
  fi
  rows+=("$(printf '%-16s %8s %12s %10s %8s %8s' "$target" "${took:-$seconds}" "${runs:-?}" "${rate:-?}" \
    "$(find "$corpus" -type f | wc -l)" "$found")")
done

printf '%-16s %8s %12s %10s %8s %8s\n' target seconds execs exec/s corpus crashes
printf '%s\n' "${rows[@]}"
echo "crash files: $work/<target>/crashes/"
exit "$failed"
