#!/usr/bin/env bash
# Sets up, builds and runs every test (a debug build with line tables only and
# the libraries in unity batches, which keeps a clean build quick on small
# machines).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" -DMP_UNITY=ON
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
