#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Picnic need: only those
# missing, without questions, through sudo when not root. Extra package names given as
# arguments (a helper script's own tools) are installed the same way.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev libcli11-dev
  librsvg2-dev libcairo2-dev libfreetype-dev libmp3lame-dev
  fonts-comic-neue fonts-sil-andika
  libgtest-dev libgmock-dev libbenchmark-dev libsdl2-tests
  "$@"
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
