#!/usr/bin/env bash
# Installs the Debian packages a job needs and this machine lacks: `example`
# (build the module and run its example) or `all` (the whole test matrix, the
# default). Needs root (or sudo) only when something is missing.
set -euo pipefail

example_packages=(cmake make g++)
all_packages=(
    "${example_packages[@]}" clang lld llvm-14 libclang-rt-14-dev clang-format clang-tidy cppcheck
    valgrind libgtest-dev libbenchmark-dev binutils dpkg-dev ninja-build
    g++-arm-linux-gnueabihf g++-arm-linux-gnueabi qemu-user
)
case "${1:-all}" in
    example) packages=("${example_packages[@]}") ;;
    all) packages=("${all_packages[@]}") ;;
    *) echo "install-deps: unknown set '$1' (example or all)" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "install-deps: missing ${missing[*]}, and neither root nor sudo to install them" >&2
    exit 1
fi
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
