#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says;
# lists the offending places and fails otherwise. To fix the tree:
#   make format
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
git ls-files -z '*.cpp' '*.h' | xargs -0 "$CLANG_FORMAT" --dry-run --Werror
