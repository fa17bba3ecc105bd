#!/usr/bin/env bash
# Builds Picnic and runs it: in a window where there is a display, otherwise a headless
# autoplay demo that writes screenshots into the build folder. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF
cmake --build "$BUILD" -j "$(nproc)" --target picnic
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD/picnic" "$@"
fi
mkdir -p "$BUILD/screenshots"
echo "No display: running the headless demo; screenshots go to $BUILD/screenshots/"
exec "$BUILD/picnic" --headless --seed 7 --script scripts/demo.script "$@"
