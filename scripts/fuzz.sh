#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, ASan + UBSan) in
# build-fuzz/ and runs every target at the same time for SECONDS seconds on
# its seed corpus (tests/fuzz/corpus/NAME) plus what earlier runs found
# (build-fuzz/corpus/NAME). Fails on any crash, leak, sanitizer report,
# time-out (10 s per input) or running out of memory (2 GiB); the inputs
# that did it are kept in build-fuzz/findings/. Prints executions and
# coverage per target.
# Usage: scripts/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
case "$seconds" in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac
targets=(mml song bmp ranking replay options settings net pads catalog)

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  ./build.sh fuzz-tools
fi

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELUNDARIO_FUZZ=ON -DPELUNDARIO_TESTS=OFF -DPELUNDARIO_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/%/_fuzz}"

mkdir -p build-fuzz/findings build-fuzz/logs
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  # New inputs go to the first folder; the seeds in the repository stay as they are.
  build-fuzz/tests/fuzz/${t}_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$t-" \
    "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" >"build-fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-8s %12s %8s %8s %7s  %s\n' target executions exec/s coverage corpus result
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log=build-fuzz/logs/$t.log
  if wait "${pids[$i]}"; then result=ok; else result="FAILED (see $log)"; failed=1; fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 | cut -d' ' -f2)
  corpus=$(find "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" -type f | wc -l)
  printf '%-8s %12s %8s %8s %7s  %s\n' "$t" "${execs:--}" "${rate:--}" "${cov:--}" "$corpus" "$result"
done
if [ "$failed" -ne 0 ]; then
  for t in "${targets[@]}"; do
    grep -q -E 'ERROR|BINGO|broken:|runtime error|timeout|out-of-memory|leak' "build-fuzz/logs/$t.log" &&
      { echo "---- $t"; grep -m 20 -E 'ERROR|SUMMARY|broken:|runtime error|Test unit written' "build-fuzz/logs/$t.log"; }
  done
  exit 1
fi
