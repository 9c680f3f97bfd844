#!/usr/bin/env bash
# Compares a source load with plain reading of the same files.
#   scripts/measure_load.sh BUILD_DIR [SONGS...]     (default: 1000 10000)
# BUILD_DIR is a Release build that has the targets corvelle-bench-generate and
# corvelle-bench-load. For each size it generates a folder with 100 setlists under a temporary
# folder, warms the cache, and prints the load line, the median wall time of `cat` over the
# same files, and the peak resident memory of a load (with GNU time, where installed).
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR [SONGS...]}"
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

median_cat_ms() {
    local dir="$1" times=()
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s%N)
        cat "$dir"/* "$dir"/Setlists/* >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

for n in "${sizes[@]}"; do
    dir="$work/songs-$n"
    "$build/bench/corvelle-bench-generate" "$dir" "$n" 100
    cat "$dir"/* "$dir"/Setlists/* >/dev/null 2>&1 || true
    echo "load: $("$build/bench/corvelle-bench-load" "$dir" 5)"
    echo "cat:  $(median_cat_ms "$dir") ms"
    if [ -x /usr/bin/time ] && /usr/bin/time -v true >/dev/null 2>&1; then
        /usr/bin/time -v "$build/bench/corvelle-bench-load" "$dir" 1 2>&1 >/dev/null |
            sed -n 's/^\s*Maximum resident set size (kbytes): /peak: /p' | sed 's/$/ KiB/'
    fi
done
