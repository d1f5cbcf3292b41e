#!/usr/bin/env bash
# Fuzzes the hall-of-fame reader with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer, checking that whatever loads saves and loads
# back unchanged.
#
#   bash tools/fuzz.sh [runs]      (default: 1000000 inputs)
#
# New inputs that reach new code are kept in build/fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/dependencias.sh --fuzz
cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/corpus
build/fuzz/fuzz_records -runs="${1:-1000000}" -max_len=4096 -print_final_stats=1 \
  build/fuzz/corpus tests/fuzz/semillas
