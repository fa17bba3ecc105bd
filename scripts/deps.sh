#!/usr/bin/env bash
# Installs the Debian packages that building and running Picnic need, and with --test also
# what the tests need: only those missing, without questions, through sudo when not root.
# Other arguments name further packages (a helper script's own tools), installed the same way.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config git mold
  libsdl2-dev libsdl2-mixer-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev zlib1g-dev libpugixml-dev libcurl4-openssl-dev nlohmann-json3-dev
  librsvg2-dev libcairo2-dev libfreetype-dev libmp3lame-dev
  fonts-comic-neue fonts-sil-andika fonts-dejavu-core gettext appstream
)
# Test-only: the test frameworks, SDL's test programs, a real X server with a window manager
# and the tools that drive it, the desktop's validators and lintian, pmccabe for
# scripts/complexity.sh, ccache, through which the test builds reuse what an earlier run
# compiled (the build uses it where it is installed), and clang with its sanitizer runtimes,
# which compiles the test build.
TEST_PACKAGES=(
  clang libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev libsdl2-tests
  xvfb openbox xdotool libx11-dev
  desktop-file-utils lintian pmccabe ccache
)
for arg in "$@"; do
  if [ "$arg" = "--test" ]; then
    PACKAGES+=("${TEST_PACKAGES[@]}")
  elif [[ "$arg" =~ ^[a-z0-9][a-z0-9.+-]*$ ]]; then
    PACKAGES+=("$arg")
  else
    echo "deps.sh: not a package name: $arg" >&2
    exit 2
  fi
done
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
