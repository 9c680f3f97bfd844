#!/usr/bin/env bash
# A load from an empty page cache (the first load after boot) beside plain reading of the same
# files, and the same with everything cached.
#   scripts/measure_cold.sh BUILD_DIR [SONGS] [THREADS]      (defaults: 10000, 8)
# BUILD_DIR is a Release build with the targets corvelle-bench-generate, corvelle-bench-load and
# corvelle-bench-plain-read. Dropping the page cache needs root and a writable
# /proc/sys/vm/drop_caches; without them the cold figures are skipped with a message.
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR [SONGS] [THREADS]}"
songs="${2:-10000}"
threads="${3:-8}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dir="$work/songs-$songs"
"$build/bench/corvelle-bench-generate" "$dir" "$songs" 100 >/dev/null

drop_caches() {
    sync
    { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null
}

if drop_caches; then
    # Each figure from its own empty cache; the median of three.
    cold() {
        local times=()
        for _ in 1 2 3; do
            drop_caches
            times+=("$("$@" | sed -n 's/.* \([0-9.]*\) ms$/\1/p')")
        done
        printf '%s\n' "${times[@]}" | sort -n | sed -n 2p
    }
    echo "cold load:                     $(cold "$build/bench/corvelle-bench-load" "$dir" 1) ms"
    echo "cold plain read, $threads threads:    $(cold "$build/bench/corvelle-bench-plain-read" "$dir" "$threads") ms"
else
    echo "cold figures skipped: the page cache cannot be dropped here (needs root and a writable /proc/sys/vm/drop_caches)"
fi

"$build/bench/corvelle-bench-plain-read" "$dir" 1 >/dev/null
warm_plain() {
    local times=()
    for _ in 1 2 3 4 5; do
        times+=("$("$build/bench/corvelle-bench-plain-read" "$dir" "$1" | sed -n 's/.* \([0-9.]*\) ms$/\1/p')")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}
echo "warm load:                     $("$build/bench/corvelle-bench-load" "$dir" 5)"
echo "warm plain read, 1 thread:     $(warm_plain 1) ms"
echo "warm plain read, $threads threads:    $(warm_plain "$threads") ms"
echo "$("$build/bench/corvelle-bench-reload" "$dir" 5)"
