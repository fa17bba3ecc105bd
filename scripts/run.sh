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
ROOT=$PWD
BUILD_DIR=$(cd "$BUILD" && pwd)
echo "No display: running the headless demo; screenshots go to $BUILD/screenshots/"
# The demo's files are written relative to the screenshots folder.
cd "$BUILD_DIR/screenshots"
# A settings file of its own: the player's answers never reach the real settings, and the
# consent box shows as on a first launch.
rm -f demo-settings.txt
exec "$BUILD_DIR/picnic" --headless --seed 7 --autoplay 1 --settings demo-settings.txt \
  --script "$ROOT/scripts/demo.script" "$@"
