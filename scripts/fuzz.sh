#!/usr/bin/env bash
# Builds every libFuzzer target in fuzz/ with clang (ASan, UBSan) and runs each for a
# bounded time from the seeds its fuzz/NAME.seeds lists (globs relative to the root).
# Usage: fuzz.sh [SECONDS [TARGET...]]   (SECONDS per target, default $FUZZ_SECONDS or 30)
# Exits non-zero on a crash, leak or sanitizer report; the input that caused it is left in
# build-fuzz/ as crash-*, leak-* or timeout-*.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-30}}"
shift || true
"$root/scripts/setup.sh"

out="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGAME_FUZZ=ON -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$out" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
summary=()
for t in "${targets[@]}"; do
  name="${t%_fuzz}"
  # A fresh corpus each run, so the run is bounded and the tree stays clean.
  corpus="$out/corpus-$name"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  if [ -f "$root/fuzz/$name.seeds" ]; then
    while IFS= read -r pattern; do
      case "$pattern" in ''|'#'*) continue ;; esac
      for f in $root/$pattern; do [ -f "$f" ] && cp "$f" "$corpus/$(echo "${f#$root/}" | tr '/' '_')"; done
    done < "$root/fuzz/$name.seeds"
  fi
  echo "fuzz: $t for ${seconds}s from $(ls "$corpus" | wc -l) seeds"
  log="$out/$t.log"
  if ! "$out/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -print_funcs=0 -print_final_stats=1 -artifact_prefix="$out/" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz: $t FAILED (log: $log)"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  summary+=("$t: $runs runs, $((runs / (seconds > 0 ? seconds : 1))) per second")
done
printf 'fuzz: %s\n' "${summary[@]}"
