#!/usr/bin/env bash
# Sets up, builds and runs the headless game. Every argument goes to `play`.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >&2
exec "$root/build/app/play" "$@"
