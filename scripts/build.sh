#!/usr/bin/env bash
# Configures and builds Corvelle into ./build (or $CORVELLE_BUILD_DIR). Arguments go to
# `cmake --build`, e.g. `--target corvelle` for the program alone; without any, everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVELLE_BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh"
# Without debug information by default: it is a third of the compile time. Set CMAKE_BUILD_TYPE
# (e.g. RelWithDebInfo or Debug) for a build to debug; CORVELLE_CONFIGURE_ARGS adds cache entries.
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}" \
    ${CORVELLE_CONFIGURE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)" "$@"
