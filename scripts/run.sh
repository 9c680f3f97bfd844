#!/usr/bin/env bash
# Builds the program (not the tests, benchmarks and tools) and starts it. Arguments go to the
# program: `bash scripts/run.sh ~/Music/Songs` opens that folder as a source.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVELLE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" --target corvelle
exec "$build/host/corvelle" "$@"
