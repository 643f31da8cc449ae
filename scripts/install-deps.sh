#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the program need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git lld
  clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev
  libqt6opengl6-dev qt6-l10n-tools qt6-translations-l10n qt6-qpa-plugins libgl-dev libxcb1-dev libx11-dev
  libxext-dev libxtst-dev libfontconfig-dev
  libsqlcipher-dev libssl-dev libcurl4-openssl-dev
  libpugixml-dev nlohmann-json3-dev libzip-dev zlib1g-dev libarchive-dev
  libxlsxwriter-dev libfreexl-dev liborcus-dev libexpat1-dev
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk xvfb xauth xdotool x11-apps x11-utils openbox
  poppler-utils python3-openpyxl p7zip-full
  mariadb-server libmariadb-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
