#!/usr/bin/env bash
# Builds and tests every row of the matrix (tests/rows/matrix.py), or the rows
# named, each ending in its own ctest summary, after installing what those
# rows need. Stops at the first row that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
    rows=("$@")
else
    listed=$(scripts/install-deps.sh rows)
    read -r -a rows <<<"$listed"
fi
if [ ${#rows[@]} -eq 0 ]; then
    echo "test.sh: no row to run (tests/rows/matrix.py rows gives none), so nothing would be tested" >&2
    exit 1
fi
scripts/install-deps.sh "${rows[@]}"

# Builds and tests use every core, unless the caller said otherwise.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

for row in "${rows[@]}"; do
    echo
    echo "=== row: $row"
    cmake=cmake
    checkout=.
    if [ "$(python3 tests/rows/matrix.py cmake-major "$row")" = 4 ]; then
        # The CMake that install-deps.sh pinned, which then runs the row's
        # sub-builds and ctest as well.
        cmake=$(scripts/install-deps.sh cmake4-command)
    fi
    # A row run from a copy of the checkout, under a path the matrix gives
    # it: the sources, the build and every install under it.
    copy=$(python3 tests/rows/matrix.py checkout "$row")
    if [ -n "$copy" ]; then
        checkout=$copy
        rm -rf "$checkout"
        mkdir -p "$checkout"
        # The working tree as it stands: tracked files and new ones, without
        # those deleted from it, and without any build.
        if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
            git ls-files -z --cached --others --exclude-standard \
                | while IFS= read -r -d '' file; do
                    if [ -e "$file" ]; then printf '%s\0' "$file"; fi
                done \
                | xargs -0 -r cp --parents -t "$checkout"
        else
            tar --exclude=./build -cf - . | tar -xf - -C "$checkout"
        fi
    fi
    # A row that builds with the board's SDK, as an integrator has it: laid
    # out first, where the row's preset names it.
    sdk=$(python3 tests/rows/matrix.py sdk "$row")
    if [ -n "$sdk" ] && ! (cd "$checkout" && python3 tests/rows/make_sdk.py "$sdk"); then
        exit 1
    fi
    # An SDK whose environment script the user sources first (its compilers,
    # their arguments and the flags): sourced, in the row's shell alone.
    environment=$(python3 tests/rows/matrix.py sdk-environment "$row")
    if [ -n "$environment" ] && [ ! -f "$checkout/$environment" ]; then
        echo "row $row: its SDK has no environment script $environment to source" >&2
        exit 1
    fi
    if ! (cd "$checkout" && if [ -n "$environment" ]; then . "./$environment"; fi \
            && "$cmake" --workflow --preset "$row"); then
        exit 1
    fi
    # A row that claims nothing has lost row_is_what_it_claims with it.
    if ! grep -q '^ZORV_ROW_CLAIMS:STRING=..*' "$checkout/build/$row/CMakeCache.txt"; then
        echo "row $row: its preset claims nothing (ZORV_ROW_CLAIMS), so nothing checks what it built" >&2
        exit 1
    fi
done
