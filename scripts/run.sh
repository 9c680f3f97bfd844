#!/usr/bin/env bash
# Builds Corvelle and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVELLE_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh"
exec "$build/host/corvelle" "$@"
