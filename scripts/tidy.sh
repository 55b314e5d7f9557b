#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over Nettarin's own sources
# (model/, chart/, chartexport/, collect/, app/, tools/; not the tests, benchmarks, fuzz
# targets or moc's files), in parallel on every core. Fails on any warning.
#   bash scripts/tidy.sh BUILD_DIR
# BUILD_DIR is a configured build: clang-tidy reads its compile_commands.json.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
  echo "usage: scripts/tidy.sh BUILD_DIR" >&2
  exit 2
fi
build_dir=$(realpath "$1")
if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "tidy.sh: $build_dir/compile_commands.json is missing: configure the build first" >&2
  echo "  (cmake -S . -B $1)." >&2
  exit 2
fi
bash scripts/install-deps.sh

run_tidy=${RUN_CLANG_TIDY:-$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)}
clang_tidy=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy)}
# The project's own sources, by absolute path as in compile_commands.json; the
# build folder holds moc's files and is never among them.
root=$(realpath .)
mapfile -t sources < <(git ls-files 'model/*.cpp' 'chart/*.cpp' 'chartexport/*.cpp' 'collect/*.cpp' 'app/*.cpp' 'tools/*.cpp' |
  sed "s|^|$root/|")

if [ -n "$run_tidy" ]; then
  # run-clang-tidy takes the files as regular expressions.
  patterns=()
  for f in "${sources[@]}"; do
    patterns+=("^$(printf '%s' "$f" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$")
  done
  "$run_tidy" -clang-tidy-binary "$clang_tidy" -p "$build_dir" -j "$(nproc)" -quiet "${patterns[@]}"
else
  printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$(nproc)" "$clang_tidy" -p "$build_dir" --quiet
fi
