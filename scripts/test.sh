#!/usr/bin/env bash
# Builds and tests every row of the matrix (or the rows named), each ending in
# its own ctest summary. Stops at the first row that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all

all_rows=(gcc-debug gcc-release clang-debug clang-release asan tsan valgrind
          static lto-clang lto-gcc hardened platform-host
          armhf-debug armhf-release armel-release clang-armhf platform-armhf lint bench)
if [ $# -gt 0 ]; then
    rows=("$@")
else
    rows=("${all_rows[@]}")
fi

for row in "${rows[@]}"; do
    echo
    echo "=== row: $row"
    if ! cmake --workflow --preset "$row"; then
        exit 1
    fi
done
