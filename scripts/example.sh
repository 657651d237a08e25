#!/usr/bin/env bash
# Builds the module and its example alone (no tests, no GoogleTest), after
# installing what that needs, and runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh example
cmake --preset example >/dev/null
cmake --build --preset example
build/example/examples/print_cpu_string
