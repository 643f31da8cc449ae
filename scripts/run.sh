#!/usr/bin/env bash
# Command 1: installs what the build needs, builds everything, lays out the
# installation folder (build/dist) and starts the program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
dist=${CORVANE_BUILD_DIR:-$here/build}/dist
bash "$here/scripts/layout.sh" "$dist"
if [ -x "$dist/Harrowport" ]; then
  exec "$dist/Harrowport" "$@"
fi
echo "Built the installation folder $dist; the portal shell program is not built yet."
