#!/usr/bin/env bash
# Builds Corvelle, checks that the core reaches nothing of the screens (scripts/check_layers.sh)
# and that the sources are laid out as .clang-format says (scripts/check_format.sh),
# and runs the screens' tests headless, then builds the core a second time with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the core's tests there, so a memory
# fault or an overflow fails the run. Arguments go to both ctest runs (e.g. -R tst_library).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVELLE_BUILD_DIR:-$root/build}"
sanitize="${CORVELLE_SANITIZE_BUILD_DIR:-$build-sanitize}"
# The core's tests are built and run once, below, under the sanitizers; this build has the rest.
CORVELLE_CONFIGURE_ARGS="-DCORVELLE_CORE_TESTS=OFF ${CORVELLE_CONFIGURE_ARGS:-}" \
    bash "$root/scripts/build.sh"
bash "$root/scripts/check_layers.sh" "$build"
bash "$root/scripts/check_format.sh"
export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" "$@")

echo "== core tests with AddressSanitizer and UndefinedBehaviorSanitizer"
# Unoptimised with line tables only: the reports need no more, and it compiles three times faster.
cmake -S "$root" -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
    -DCORVELLE_SANITIZE=ON >/dev/null
cmake --build "$sanitize" --parallel "$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# Without a filter, an empty run means the sanitizer build lost its tests: that fails too.
none=error
[ $# -eq 0 ] || none=ignore
(cd "$sanitize" && ctest --output-on-failure --parallel "$(nproc)" --no-tests="$none" "$@")
