#!/usr/bin/env bash
# The Debian packages the build, the tests and the benchmarks need (the editor
# draws its value boxes and the artwork its labels in DejaVu Sans).
set -euo pipefail

packages=(cmake make g++ pkg-config juce-modules-source juce-tools
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          fonts-dejavu-core)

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
