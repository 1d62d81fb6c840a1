#!/usr/bin/env bash
# Fuzzes the plug-in's untrusted inputs with libFuzzer (tests/fuzz/): the state blob
# (state), the VST3 component state as Kestrane.vst3's client reads it (component), the
# host's stream that state is read from (stream), the parameter texts (text) and the AAX
# controls chunk (chunk).
#   scripts/fuzz.sh [seconds per target]    (default 60)
# Builds the fuzz programs with clang in ./build-fuzz, then runs each target for the
# given time from its seed corpus and the inputs found before, with its dictionary and a
# time limit per input. New corpus entries, logs and any failing input are kept in
# build-fuzz/runs/<target>/, not in the repository. Fails if any target finds a crash,
# a leak, an input that takes too long, or an input its check refuses.
set -euo pipefail

cd "$(dirname "$0")/.."
root="$(pwd)"
seconds="${1:-60}"
build="${KESTRANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
inputs="$root/tests/fuzz"

"$root/scripts/install-packages.sh"

# Not Release: JUCE adds -O3 to Release builds, which would override -O1.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRANE_FUZZ=ON \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target KestraneFuzzers

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp"
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

# target, program, longest input, seconds per input. The state target's inputs reach past
# the longest text a restore accepts (64 KiB after the blob's 8-byte header), so that both
# the refusal and the longest accepted texts are fuzzed; within that length a restore takes
# a small fraction of a second, even with the sanitizers, so five seconds (room for a
# loaded machine) is a fault, where the shapes this length bounds took minutes. The
# component target's inputs reach past both that text and the largest private data after
# it, and past a private-data size that would claim more than the state holds. A stream
# input's header and steps take at most 776 bytes; its content is the rest, repeated to the
# length the header chooses.
targets=("state KestraneStateFuzzer 73728 5"
         "component KestraneComponentStateFuzzer 73728 5"
         "stream KestraneStateStreamFuzzer 4096 10"
         "text KestraneTextFuzzer 256 10"
         "chunk KestraneChunkFuzzer 1024 10")
failed=()

for entry in "${targets[@]}"; do
    read -r target program max_len seconds_per_input <<<"$entry"
    runs="$build/runs/$target"
    rm -rf "$runs"
    mkdir -p "$runs/corpus" "$runs/found"

    seeds=("$inputs/corpus/$target")
    [ -d "$inputs/regressions/$target" ] && seeds+=("$inputs/regressions/$target")

    echo "== fuzzing $target for $seconds s"
    if "$build/tests/fuzz/$program" "$runs/corpus" "${seeds[@]}" \
           -dict="$inputs/dictionaries/$target.dict" -max_len="$max_len" \
           -max_total_time="$seconds" -timeout="$seconds_per_input" \
           -artifact_prefix="$runs/found/" -print_final_stats=1 >"$runs/log" 2>&1; then
        grep -E "^(Done|stat::number_of_executed_units)" "$runs/log" || true
    else
        failed+=("$target")
        tail -n 60 "$runs/log"
        echo "== $target: failing input(s) in $runs/found/"
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]} (logs in $build/runs/)" >&2
    exit 1
fi

echo "Fuzzing found nothing (logs and new corpus entries in $build/runs/)"
