#!/usr/bin/env bash
# Builds everything and runs all tests (GoogleTest through CTest).
set -euo pipefail

cd "$(dirname "$0")/.."
root="$(pwd)"
build="${KESTRANE_BUILD_DIR:-$root/build}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
