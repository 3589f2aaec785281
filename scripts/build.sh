#!/usr/bin/env bash
# Configures and builds. Usage: build.sh DIR BUILD_TYPE [extra CMake arguments]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
type="${2:-Debug}"
shift 2 || shift $# || true
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
