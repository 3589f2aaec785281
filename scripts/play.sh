#!/usr/bin/env bash
# Sets up, builds (optimised, without tests) and starts the game; extra
# arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-play" RelWithDebInfo \
  -DMP_BUILD_TESTS=OFF -DMP_BUILD_BENCH=OFF -DMP_TEST_HOOKS=OFF
exec "$root/build-play/app/merge-patrol" "$@"
