#!/usr/bin/env bash
# Sets up, builds and starts the game; extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/app/merge-patrol" "$@"
