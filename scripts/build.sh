#!/usr/bin/env bash
# Configures and builds Corvelle into ./build (or $CORVELLE_BUILD_DIR). Arguments go to
# `cmake --build`, e.g. `--target corvelle` for the program alone; without any, everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVELLE_BUILD_DIR:-$root/build}"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" "$@"
