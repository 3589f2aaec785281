#!/usr/bin/env bash
# Builds the Debian package: an optimised build without the tests, the
# benchmarks or the test hooks, packed by CPack into build-package/.
# Usage: package.sh [BUILD_DIR]   (prints the path of the .deb)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-package}"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMP_BUILD_TESTS=OFF -DMP_BUILD_BENCH=OFF -DMP_TEST_HOOKS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
(cd "$dir" && cpack -G DEB >/dev/null)
deb="$(ls -t "$dir"/merge-patrol_*.deb | head -n 1)"
desktop-file-validate "$root/packaging/org.mergepatrol.MergePatrol.desktop"
echo "$deb"
