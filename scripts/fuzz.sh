#!/usr/bin/env bash
# Builds the fuzz targets with clang in a folder of their own and runs each
# one for FUZZ_SECONDS (60 by default). Any crash, failed check, leak,
# timeout or sanitizer report is a finding: the run goes on with the other
# targets, then fails. Findings are kept in <build>/fuzz/findings.
#   usage: scripts/fuzz.sh [BUILD_DIR]      (default build-fuzz)
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-2}
werror=${WERROR:-OFF}
targets=(fuzz_score fuzz_colornames fuzz_card fuzz_card_chart fuzz_cardrequest fuzz_formanswers)

set -e
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DNETTARIN_FUZZ=ON -DNETTARIN_WERROR="$werror" >/dev/null
cmake --build "$build" --target nettarin_fuzzers -j "$jobs"
set +e

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}

out=$build/fuzz
mkdir -p "$out/findings" "$out/logs"
failed=()
summary=()
for target in "${targets[@]}"; do
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  log=$out/logs/$target.log
  echo "== $target: ${seconds}s"
  # The corpus grows across runs in this build folder; the seeds are written
  # by the build; fuzz/regressions keeps the inputs of past findings, read
  # first like every seed. -timeout: one input taking 10 s is a hang.
  inputs=("$corpus" "$out/seeds/$target")
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
    "${inputs[@]}" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ "$rc" -ne 0 ]; then
    failed+=("$target")
    echo "!! $target found a problem (exit $rc); the end of $log:"
    tail -n 40 "$log"
  fi
  summary+=("$(printf '%-16s %10s runs %8s runs/s  exit %s' "$target" "${runs:-?}" "${rate:-?}" "$rc")")
done

echo "== fuzzing summary (${seconds}s each)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "findings in: ${failed[*]} (inputs in $out/findings)"
  exit 1
fi
