#!/usr/bin/env bash
# Builds everything and runs all tests (GoogleTest through CTest).
#   scripts/test.sh              Release build in ./build
#   scripts/test.sh --sanitize   the same tests built with AddressSanitizer and
#                                UndefinedBehaviorSanitizer in ./build-sanitize (no
#                                benchmarks or tools); any sanitizer report fails
set -euo pipefail

cd "$(dirname "$0")/.."
root="$(pwd)"

case "${1:-}" in
    "")
        build="${KESTRANE_BUILD_DIR:-$root/build}"
        options=(-DCMAKE_BUILD_TYPE=Release) ;;
    --sanitize)
        build="${KESTRANE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
        # Not Release: JUCE adds -O3 to Release builds, which would override -O1.
        options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRANE_SANITIZE=ON
                 -DKESTRANE_BUILD_BENCHMARKS=OFF -DKESTRANE_BUILD_TOOLS=OFF) ;;
    *)
        echo "usage: $0 [--sanitize]" >&2
        exit 2 ;;
esac

cmake -S "$root" -B "$build" "${options[@]}"
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
