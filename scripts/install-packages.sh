#!/usr/bin/env bash
# The Debian packages the build, the tests, the benchmarks and the fuzzing need (the
# editor draws its value boxes and the artwork its labels in DejaVu Sans; libFuzzer's
# runtime comes with clang's runtime libraries, llvm-14 symbolizes the reports).
set -euo pipefail

packages=(cmake make g++ pkg-config juce-modules-source juce-tools
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core
          clang-14 libclang-rt-14-dev llvm-14)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
