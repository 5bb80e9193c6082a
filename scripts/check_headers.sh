#!/usr/bin/env bash
# Checks that every header compiles on its own: each is included alone in an empty
# translation unit and compiled for syntax only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$root"
       -isystem /usr/include/bullet -isystem /usr/include/recastnavigation)
flags+=($(pkg-config --cflags sndfile portaudio-2.0 2>/dev/null || true))
export flags_line="${flags[*]}"
check() {
  # shellcheck disable=SC2086
  if ! out=$(printf '#include "%s"\n' "$1" | g++ $flags_line -x c++ - -o /dev/null 2>&1); then
    printf 'header not self-contained: %s\n%s\n' "$1" "$(printf '%s\n' "$out" | head -n 20)"
    return 1
  fi
}
export -f check
find engine game app -name '*.h' | sort |
  xargs -P "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -I{} bash -c 'check "$1"' _ {}
echo "headers: $(find engine game app -name '*.h' | wc -l) compile on their own"
