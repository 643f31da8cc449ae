#!/usr/bin/env bash
# Command 1: installs what the build needs, builds everything, lays out the
# installation folder (build/dist), brings the user's own installation
# (build/app) up to it and starts the program there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
build=${CORVANE_BUILD_DIR:-$here/build}
dist=$build/dist
bash "$here/scripts/layout.sh" "$dist"
if [ ! -x "$dist/Harrowport" ]; then
  echo "The installation folder $dist has no program Harrowport: the build did not finish." >&2
  exit 1
fi
# The program runs from a folder of its own: what it writes (databases,
# logs, keys, settings) stays out of build/dist, which the tests copy as a
# fresh installation. Newer built and shipped files replace older ones; the
# user's own files stay.
app=${CORVANE_APP_DIR:-$build/app}
mkdir -p "$app"
cp -a -u "$dist/." "$app/"
chmod 700 "$app/Log" "$app/Data"
# The desktop shortcut of an installation starts the portal's frame A01.
if [ "$#" -eq 0 ]; then
  set -- "FrameCode=A01"
fi
exec "$app/Harrowport" "$@"
