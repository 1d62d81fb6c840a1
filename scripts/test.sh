#!/usr/bin/env bash
# Builds everything and runs all tests (GoogleTest through CTest).
#   scripts/test.sh              Release build in ./build
#   scripts/test.sh --sanitize   the same tests built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer in ./build-sanitize (no
#                                benchmarks or tools); any sanitizer report fails
#   scripts/test.sh --thread-sanitize
#                                the AAX tests, which drive the effect from several host
#                                threads, built with ThreadSanitizer in ./build-tsan; any
#                                report fails
set -euo pipefail

cd "$(dirname "$0")/.."
root="$(pwd)"

targets=()
selection=()

case "${1:-}" in
    "")
        build="${KESTRANE_BUILD_DIR:-$root/build}"
        options=(-DCMAKE_BUILD_TYPE=Release) ;;
    --sanitize)
        build="${KESTRANE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
        # Not Release: JUCE adds -O3 to Release builds, which would override -O1.
        options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRANE_SANITIZE=ON
                 -DKESTRANE_BUILD_BENCHMARKS=OFF -DKESTRANE_BUILD_TOOLS=OFF) ;;
    --thread-sanitize)
        build="${KESTRANE_TSAN_BUILD_DIR:-$root/build-tsan}"
        options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRANE_THREAD_SANITIZE=ON
                 -DKESTRANE_BUILD_BENCHMARKS=OFF -DKESTRANE_BUILD_TOOLS=OFF)
        targets=(--target KestraneAAXLibraryTests KestraneAAXModuleTests)
        selection=(--tests-regex "^AAX") ;;
    *)
        echo "usage: $0 [--sanitize | --thread-sanitize]" >&2
        exit 2 ;;
esac

cmake -S "$root" -B "$build" "${options[@]}"
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "${selection[@]}"
