#!/usr/bin/env bash
# Command 1: installs what the build needs, builds everything, lays out the
# installation folder (build/dist) and starts the program.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
dist=${CORVANE_BUILD_DIR:-$here/build}/dist
bash "$here/scripts/layout.sh" "$dist"
if [ ! -x "$dist/Harrowport" ]; then
  echo "The installation folder $dist has no program Harrowport: the build did not finish." >&2
  exit 1
fi
# The desktop shortcut of an installation starts the portal's frame A01.
if [ "$#" -eq 0 ]; then
  set -- "FrameCode=A01"
fi
exec "$dist/Harrowport" "$@"
