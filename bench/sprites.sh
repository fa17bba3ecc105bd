#!/usr/bin/env bash
# Sprite throughput: our renderer against SDL's testsprite2 (package libsdl2-tests, GL ES 2
# renderer), N = 300, 1000 and 5000 sprites of 32 x 32 in a 320 x 480 window, no vsync, one
# after the other under the same video driver (SDL_VIDEODRIVER, default offscreen). Prints
# frames per second, our draw calls per frame and our fps divided by theirs.
# Usage: bench/sprites.sh [seconds per run, default 6]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_RUN=${1:-6}
BUILD=${BUILD:-build-bench}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
TESTSPRITE_DIR=/usr/libexec/installed-tests/SDL2
if [ ! -x "$TESTSPRITE_DIR/testsprite2" ]; then
  echo "testsprite2 is missing: install the Debian package libsdl2-tests (scripts/deps.sh does)" >&2
  exit 1
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF -DPICNIC_BENCH=ON >/dev/null
cmake --build "$BUILD" -j 6 --target picnic_bench_sprites >/dev/null
OURS="$PWD/$BUILD/bench/picnic_bench_sprites"

# testsprite2 runs until it is told to quit and logs its frame rate every five seconds; it
# needs its own folder for its sprite picture. The last full five-second figure is taken.
theirs() {
  local n=$1 out
  out=$(cd "$TESTSPRITE_DIR" && timeout -s INT $((SECONDS_PER_RUN + 5)) ./testsprite2 --renderer opengles2 \
        --geometry 320x480 "$n" 2>&1 || true)
  echo "$out" | sed -n 's/.* \([0-9.]*\) frames per second.*/\1/p' | tail -n 1
}

printf '%8s  %10s  %16s  %14s  %8s\n' sprites "ours fps" "draw calls/frame" "testsprite2 fps" ratio
for n in 300 1000 5000; do
  line=$("$OURS" "$n" "$SECONDS_PER_RUN")
  fps=$(echo "$line" | sed -n 's/.*: \([0-9.]*\) fps.*/\1/p')
  calls=$(echo "$line" | sed -n 's/.*fps, \([0-9.]*\) draw calls.*/\1/p')
  ref=$(theirs "$n")
  if [ -z "$ref" ]; then
    ratio="n/a"
    ref="n/a"
  else
    ratio=$(awk -v a="$fps" -v b="$ref" 'BEGIN { printf "%.2f", a / b }')
  fi
  printf '%8s  %10s  %16s  %14s  %8s\n' "$n" "$fps" "$calls" "$ref" "$ratio"
done
