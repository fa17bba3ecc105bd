#!/usr/bin/env bash
# Sprite throughput in a real window: our renderer against SDL's testsprite2 (package
# libsdl2-tests, GL ES 2 renderer) as it is and with SDL_RENDER_BATCHING=1, and against the
# fill-rate limit of the same display (the same number of pixels drawn as a few window-sized
# quads in one call). N = 300, 1000 and 5000 sprites of 32 x 32 in a 320 x 480 window, no
# vsync, one program after the other on a private Xvfb server (SDL_VIDEODRIVER=offscreen
# measures offscreen instead). Warm-up is left out on both sides: ours skips its first 30
# frames, testsprite2's last full five-second figure is taken.
# Usage: bench/sprites.sh [seconds per run, default 6]; BUILD=folder, JOBS=parallel builds.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_RUN=${1:-6}
BUILD=${BUILD:-build-bench}
TESTSPRITE_DIR=/usr/libexec/installed-tests/SDL2
if [ ! -x "$TESTSPRITE_DIR/testsprite2" ]; then
  echo "testsprite2 is missing: install the Debian package libsdl2-tests (scripts/deps.sh does)" >&2
  exit 1
fi
source bench/xvfb.sh
start_xvfb
# A new folder gets a Release build without tests; an existing one keeps its settings.
if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DPICNIC_BENCH=ON >/dev/null
else
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF -DPICNIC_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j "${JOBS:-4}" --target picnic_bench_sprites >/dev/null
OURS="$PWD/$BUILD/bench/picnic_bench_sprites"

# testsprite2 runs until it is told to quit and logs its frame rate every five seconds; it
# needs its own folder for its sprite picture.
theirs() {
  local n=$1 out
  out=$(cd "$TESTSPRITE_DIR" && timeout -s INT $((SECONDS_PER_RUN + 5)) ./testsprite2 --renderer opengles2 \
        --geometry 320x480 "$n" 2>&1 || true)
  echo "$out" | sed -n 's/.* \([0-9.]*\) frames per second.*/\1/p' | tail -n 1
}
fps_of() { sed -n 's/.*: \([0-9.]*\) fps.*/\1/p'; }
ratio() { if [ -n "$2" ]; then awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; else echo n/a; fi; }

echo "video driver: $SDL_VIDEODRIVER${DISPLAY:+ on $DISPLAY}"
printf '%7s  %8s  %10s  %11s  %11s  %10s  %9s  %9s  %9s\n' sprites "ours fps" "calls/frame" \
  "testsprite2" "+batching" "fill limit" "/ts2" "/ts2+b" "/fill"
for n in 300 1000 5000; do
  line=$("$OURS" "$n" "$SECONDS_PER_RUN")
  fps=$(echo "$line" | fps_of)
  calls=$(echo "$line" | sed -n 's/.*fps, \([0-9.]*\) draw calls.*/\1/p')
  plain=$(theirs "$n")
  batched=$(SDL_RENDER_BATCHING=1 theirs "$n")
  fill=$("$OURS" "$n" "$SECONDS_PER_RUN" --fill | fps_of)
  printf '%7s  %8s  %10s  %11s  %11s  %10s  %9s  %9s  %9s\n' "$n" "$fps" "$calls" "${plain:-n/a}" \
    "${batched:-n/a}" "$fill" "$(ratio "$fps" "$plain")" "$(ratio "$fps" "$batched")" "$(ratio "$fps" "$fill")"
done
