#!/usr/bin/env bash
# Fails on an include that names a path relative to the including file: it would
# step past the include roots that keep each layer to the layers below it.
set -euo pipefail
cd "$(dirname "$0")/.."

if grep -rnE '^\s*#\s*include\s*"\.\.?/' src tools tests bench fuzz; then
    echo "check-includes: include through the layer's root (\"board/board.h\"), not a relative path"
    exit 1
fi
