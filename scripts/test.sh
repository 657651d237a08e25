#!/usr/bin/env bash
# Builds and tests every row of the matrix (or the rows named), each ending in
# its own ctest summary. Stops at the first row that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all

all_rows=(gcc-debug gcc-release clang-debug clang-release asan tsan valgrind
          static lto-clang lto-gcc lto-flags-gcc lto-flags-clang hardened platform-host
          armhf-debug armhf-release armel-release clang-armhf platform-armhf ninja-multi lint bench
          bench-clang)

# Builds and tests use every core, unless the caller said otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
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
