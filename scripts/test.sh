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
# Each test that drives the program copies the installation (about 160 MB)
# into the temporary folder; side by side they need a few GB at once.
free_kb=$(df -Pk "${TMPDIR:-/tmp}" | awk 'NR==2 {print $4}')
if [ "${free_kb:-0}" -lt 4000000 ]; then
    echo "warning: only $((free_kb / 1024)) MB free in ${TMPDIR:-/tmp}; the tests that copy the installation need about 4 GB" >&2
fi
status=0
ctest --output-on-failure -j "${CORVANE_JOBS:-$(nproc)}" --timeout 600 || status=$?
[ "$status" -eq 0 ] || bash "$here/scripts/failure-digest.sh" "$build"
exit "$status"
