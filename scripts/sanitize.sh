#!/usr/bin/env bash
# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer in
# a folder of its own and runs the whole test suite there. Leaks are reported
# (only those inside system libraries listed in lsan-suppressions.txt are
# let through); any report fails the test that caused it.
#   usage: scripts/sanitize.sh [BUILD_DIR]      (default build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-sanitize}
jobs=${JOBS:-2}
werror=${WERROR:-OFF}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNETTARIN_SANITIZE=ON \
  -DNETTARIN_WERROR="$werror" >/dev/null
cmake --build "$build" -j "$jobs"

# Every compiled file must carry the sanitizers, or a fault in it would go
# unseen.
if grep '"command"' "$build/compile_commands.json" | grep -v -- '-fsanitize=address,undefined' | grep -q .; then
  echo "sanitize: some files are built without the sanitizers:" >&2
  grep '"command"' "$build/compile_commands.json" | grep -v -- '-fsanitize=address,undefined' \
    | grep -o -- '-c [^ ]*' >&2
  exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}
ctest --test-dir "$build" --output-on-failure -j "$jobs"
