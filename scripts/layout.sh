#!/usr/bin/env bash
# Lays out the folders of an installation around the built files and copies
# the configuration and data the installation ships (from dist-data/).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dist=${1:?installation folder}
mkdir -p "$dist"/{Modules,AppComs/Main,Log,Data,Temp}
# Logs and databases are the user's alone (also in a folder laid out before).
chmod 700 "$dist/Log" "$dist/Data"
if [ -d "$here/dist-data" ]; then
  cp -r "$here/dist-data/." "$dist/"
fi
