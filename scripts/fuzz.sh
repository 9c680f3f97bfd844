#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# SECONDS_PER_TARGET defaults to 60; the targets default to all four (fuzz-directives,
# fuzz-chart, fuzz-setlist, fuzz-settings). The build goes to build-fuzz/ (or $CORVELLE_FUZZ_BUILD_DIR);
# each target keeps its growing corpus in build-fuzz/corpus/<target> and writes any crashing
# input to build-fuzz/crashes/<target>/. A crash stops the script with the fuzzer's report.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVELLE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz-directives fuzz-chart fuzz-setlist fuzz-settings)

clangxx="${CXX:-clang++}"
if ! command -v "$clangxx" >/dev/null || ! "$clangxx" --version | grep -q clang; then
    echo "The fuzz targets need clang with libFuzzer (apt-get install clang)." >&2
    exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$clangxx" -DCORVELLE_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# The setlist and settings targets write small files for every input; a memory-backed folder
# keeps that cheap where there is one.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen

for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    crashes="$build/crashes/$target"
    mkdir -p "$corpus" "$crashes"
    seeds=()
    case "$target" in
        fuzz-directives | fuzz-chart) seeds=("$root/examples/library") ;;
        fuzz-setlist) seeds=("$root/examples/library/Setlists") ;;
    esac
    dict="$root/tests/fuzz/$target.dict"
    args=(-max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1
          -artifact_prefix="$crashes/")
    [ -f "$dict" ] && args+=(-dict="$dict")
    echo "== $target for ${seconds}s"
    "$build/tests/fuzz/$target" "${args[@]}" "$corpus" "${seeds[@]}"
done
