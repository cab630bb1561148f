#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice through CTest: in build/ (the
# test build: assertions on, warnings as errors) and in build-sanitize/ (the same code under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails its test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${PLOTANZA_JOBS:-$(nproc)}

suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLOTANZA_TEST_BUILD=ON "$@"
  cmake --build "$dir" -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

suite build -DPLOTANZA_SANITIZE=OFF
ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
  suite build-sanitize -DPLOTANZA_SANITIZE=ON -DPLOTANZA_BENCHMARKS=OFF
