#!/usr/bin/env bash
# Installs the Debian packages the build matrix needs and this machine lacks.
# Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
    cmake make g++ clang libclang-rt-14-dev clang-format clang-tidy cppcheck valgrind
    libgtest-dev libbenchmark-dev binutils
    g++-arm-linux-gnueabihf g++-arm-linux-gnueabi qemu-user
)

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
