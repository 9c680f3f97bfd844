#!/usr/bin/env bash
# A load from an empty page cache (the first load after boot) beside plain reading of the same
# files by 1 or more threads, and the same with everything cached.
#   scripts/measure_cold.sh BUILD_DIR [SONGS | DIR] [THREADS...]   (defaults: 10000; 1 2 8 16)
# BUILD_DIR is a Release build with the targets corvelle-bench-generate, corvelle-bench-load,
# corvelle-bench-plain-read, corvelle-bench-evict and corvelle-bench-reload. SONGS generates a
# library of that many songs (100 setlists) in a temporary folder; an existing DIR is measured
# as it is (its files are only read, and the reload bench, which writes, is left out). ROUNDS (default 5) rounds are run, each measuring the load
# and every plain read once, and each figure is the median over the rounds, so a busy moment of
# the machine falls on all of them alike.
# The page cache is emptied through /proc/sys/vm/drop_caches where it can be written (root,
# outside a container); elsewhere the folder's files are evicted one by one
# (corvelle-bench-evict), which leaves the folder entries and inodes cached: those cold figures
# are of reading the files' contents from the storage. Where neither works, they are skipped.
# COLD=evict evicts the files even where the whole cache could be dropped: on a shared machine
# that leaves the caches of everyone else alone.
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR [SONGS | DIR] [THREADS...]}"
what="${2:-10000}"
shift $(($# < 2 ? $# : 2))
threads=("$@")
[ ${#threads[@]} -gt 0 ] || threads=(1 2 8 16)
rounds="${ROUNDS:-5}"
bench="$build/bench"

if [ -d "$what" ]; then
    dir="$what"
else
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    dir="$work/songs-$what"
    "$bench/corvelle-bench-generate" "$dir" "$what" 100 >/dev/null
fi

drop_caches() {
    sync
    { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null
}
evict() {
    "$bench/corvelle-bench-evict" "$dir" >/dev/null
}

# The milliseconds of a bench line ("... <ms> ms").
ms_of() {
    sed -n 's/.* \([0-9.]*\) ms$/\1/p' | head -1
}

median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

range() {
    printf '%s\n' "$@" | sort -n | awk 'NR == 1 { low = $1 } { high = $1 } END { print low "-" high }'
}

# Runs the load and the plain reads ROUNDS times, each after `$1` (a command that empties the
# cache, or `true`), and prints the medians and the load's ratio to the plain reads.
measure() {
    local empty="$1" load_runs="$2" round t
    local -a loads=()
    declare -A plain=()
    for ((round = 0; round < rounds; ++round)); do
        $empty
        loads+=("$("$bench/corvelle-bench-load" "$dir" "$load_runs" | ms_of)")
        for t in "${threads[@]}"; do
            $empty
            plain[$t]+="$("$bench/corvelle-bench-plain-read" "$dir" "$t" | ms_of) "
        done
    done
    local load best="" best_threads=""
    load="$(median "${loads[@]}")"
    printf '  %-26s %8s ms  (%s)\n' "load" "$load" "$(range "${loads[@]}")"
    for t in "${threads[@]}"; do
        local m
        # shellcheck disable=SC2086
        m="$(median ${plain[$t]})"
        # shellcheck disable=SC2086
        printf '  %-26s %8s ms  (%s)  load %sx\n' "plain read, $t thread(s)" "$m" \
            "$(range ${plain[$t]})" "$(awk -v a="$load" -v b="$m" 'BEGIN { printf "%.2f", a / b }')"
        if [ -z "$best" ] || awk -v a="$m" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best="$m"
            best_threads="$t"
        fi
    done
    echo "  load / fastest plain read ($best_threads thread(s)): $(awk -v a="$load" -v b="$best" \
        'BEGIN { printf "%.2f", a / b }')x"
}

echo "$(find "$dir" -type f | wc -l) files in $dir; median of $rounds rounds (range)"
if [ "${COLD:-}" != evict ] && drop_caches; then
    echo "cold (page cache dropped):"
    measure drop_caches 1
elif evict; then
    echo "cold (the files' pages evicted; folder entries and inodes stay cached):"
    measure evict 1
else
    echo "cold figures skipped: the page cache cannot be emptied here (no writable" \
        "/proc/sys/vm/drop_caches, and corvelle-bench-evict cannot evict files on this system)"
fi

"$bench/corvelle-bench-plain-read" "$dir" 1 >/dev/null
echo "warm (each load the median of 5 in one process):"
measure true 5
"$bench/corvelle-bench-load" "$dir" 1 | sed -n 's/^peak/  peak/p'
# The reload bench writes to the songs: only in a folder made here.
[ -d "$what" ] || "$bench/corvelle-bench-reload" "$dir" 5 | sed 's/^/  /'
