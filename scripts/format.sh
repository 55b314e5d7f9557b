#!/usr/bin/env bash
# Formats every tracked C++ file in place with clang-format 14 and the tree's
# .clang-format (`make format`); scripts/check-format.sh checks the same files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
git ls-files -z '*.cpp' '*.h' | xargs -0 -r "$CLANG_FORMAT" -i
