#!/usr/bin/env bash
# Command 2: installs what the build needs, builds everything and runs every
# test with ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
build=${CORVANE_BUILD_DIR:-$here/build}
cd "$build"
export QT_QPA_PLATFORM=offscreen
status=0
ctest --output-on-failure -j "${CORVANE_JOBS:-$(nproc)}" --timeout 600 || status=$?
[ "$status" -eq 0 ] || bash "$here/scripts/failure-digest.sh" "$build"
exit "$status"
