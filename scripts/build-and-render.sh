#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds Kestrane in Release,
# installs Kestrane.vst3 into ~/.vst3 and renders a demo through it.
set -euo pipefail

cd "$(dirname "$0")/.."
root="$(pwd)"
build="${KESTRANE_BUILD_DIR:-$root/build}"

"$root/scripts/install-packages.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$(nproc)"

bundle="$build/Kestrane_artefacts/Release/VST3/Kestrane.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Kestrane.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Kestrane.vst3"

mkdir -p "$build/demo"
"$build/tools/KestraneRender/KestraneRender" \
    --plugin "$HOME/.vst3/Kestrane.vst3" \
    --bpm 120 --rate 48000 --seconds 8 \
    --set filterMix=60 --set fadeMix=40 --set stereoMix=70 \
    --output "$build/demo/kestrane-demo.wav" "$@"
