#!/usr/bin/env bash
# Builds dugout, installs it under ./stage, and starts it in a season folder (by default season/
# beside this checkout; give another folder as the first argument). Further arguments (/B) go to
# the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
season=${1:-"$top/../season"}
shift || true
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$top" -B "$top/build" -DCMAKE_INSTALL_PREFIX="$top/stage" >/dev/null
cmake --build "$top/build" -j"$jobs" --target dugout screen_library tslib >/dev/null
cmake --install "$top/build" >/dev/null
mkdir -p "$season"
cd "$season"
exec "$top/stage/bin/dugout" "$@"
