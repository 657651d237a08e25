#!/usr/bin/env bash
# The module's own instructions per call of each operation, the allocator
# and strlen excluded, counted by callgrind in an optimised benchmark build on
# this host: `bench` (g++, the default) or `bench-clang`.
# Usage: scripts/count-instructions.sh [bench|bench-clang] [calls]
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-bench}
calls=${2:-100000}
# g++ proves the length check and folds it; clang++ keeps strlen as a call,
# with its compare, branch, saved register and PLT jump: that is the check.
case "$preset" in
    bench) targets=(_zorv_get_cpu_string:10 _zorv_get_cpu_features:1) ;;
    bench-clang) targets=(_zorv_get_cpu_string:16 _zorv_get_cpu_features:1) ;;
    *) echo "count-instructions: unknown preset '$preset' (bench or bench-clang)" >&2; exit 2 ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target count_driver >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    "build/$preset/bench/count_driver" "$calls" 2>"$out/valgrind.log" \
    || { cat "$out/valgrind.log" >&2; exit 1; }

# Self cost (exclusive: what the callee malloc and free run is not counted).
callgrind_annotate --inclusive=no --threshold=100 "$out/callgrind.out" >"$out/annotated"
printf '%-26s %14s %10s %s\n' operation instructions per-call target
for entry in "${targets[@]}"; do
    name=${entry%%:*}
    target=${entry##*:}
    total=$(awk -v fn=":$name " '
        index($0, fn) { gsub(",", "", $1); print $1; found = 1; exit }
        END { if (!found) exit 1 }' "$out/annotated") \
        || { echo "count-instructions: $name not in the profile" >&2; exit 1; }
    per_call=$(awk -v t="$total" -v n="$calls" 'BEGIN { printf "%.2f", t / n }')
    verdict=$(awk -v p="$per_call" -v t="$target" 'BEGIN { print (p <= t) ? "met" : "MISSED" }')
    printf '%-26s %14s %10s at most %s: %s\n' "$name" "$total" "$per_call" "$target" "$verdict"
done
