#!/usr/bin/env bash
# Fails, naming the lines, when a source file differs from what the root
# .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "check-format: clang-format not found"
    exit 1
fi
find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 "$format" --dry-run -Werror
