#!/usr/bin/env bash
# Builds the save-file reader's fuzz target with clang (libFuzzer, ASan, UBSan) and runs it
# for a bounded time, starting from the golden save files.
# Usage: fuzz.sh [SECONDS]   (default $FUZZ_SECONDS or 60)
# Exits non-zero on a crash, leak or sanitizer report; the input that caused it is left in
# build-fuzz/ as crash-*, leak-* or timeout-*.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-60}}"
"$root/scripts/setup.sh"

out="$root/build-fuzz"
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -I"$root" \
  "$root/fuzz/save_file_reader_fuzz.cpp" "$root/game/flow/save_file_record.cpp" "$root/engine/io/nrbf.cpp" \
  -o "$out/save_file_reader_fuzz"

# A fresh corpus each run, so the run is bounded and the tree stays clean.
corpus="$out/corpus-save-file-reader"
rm -rf "$corpus"
mkdir -p "$corpus"
cp "$root"/tests/fixtures/save_files/*.dat "$corpus/"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$out/save_file_reader_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_funcs=0 -print_final_stats=1 -artifact_prefix="$out/" "$corpus"
