#!/usr/bin/env bash
# Installs what the build lacks (Debian packages), builds dugout, installs it under ./stage, and
# starts it in a season folder (by default season/ beside this checkout; give another folder as the
# first argument). Further arguments (/B) go to the program. Only the program is built: the tests'
# tools need not be installed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
season=${1:-"$top/../season"}
shift || true
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

bash "$top/scripts/setup.sh" run
echo "Building dugout in $top/build-run ..."
# Configure quietly (warnings and errors still show); the build shows its own progress.
cmake -S "$top" -B "$top/build-run" -DCMAKE_INSTALL_PREFIX="$top/stage" --log-level=WARNING
cmake --build "$top/build-run" -j"$jobs" --target dugout screen_library statistics_files tslib manual_page
cmake --install "$top/build-run" >/dev/null
mkdir -p "$season"
cd "$season"
exec "$top/stage/bin/dugout" "$@"
