#!/usr/bin/env bash
# The game in a window (private Xvfb, see bench/xvfb.sh) while its cross-promotion server sends
# a decompression bomb (bench/ad_bomb/serve.py): prints the game's --stats lines (frames per
# second, once a second) for SECONDS seconds and what it said of the picture. A game that decodes
# the picture on its main thread shows a second of fewer than 60 frames, or none at all.
# Usage: bench/ad_bomb.sh; BUILD=folder with a Release build (default build-bench, built when
# missing), RUN_SECONDS (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build-bench}
RUN_SECONDS=${RUN_SECONDS:-10}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" -j "${JOBS:-4}" --target picnic >/dev/null
WORK=$(mktemp -d)
source bench/xvfb.sh
start_xvfb
python3 bench/ad_bomb/serve.py >"$WORK/port" &
SERVER=$!
trap 'kill "$SERVER" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; rm -rf "$WORK" "$XVFB_DIR"' EXIT
for _ in $(seq 100); do
  [ -s "$WORK/port" ] && break
  sleep 0.1
done
PORT=$(head -n 1 "$WORK/port")
echo "Skerrow_EUCOOKIE=true" >"$WORK/settings.txt" # a returning player: no consent box
SDL_AUDIODRIVER=dummy timeout -s INT "$RUN_SECONDS" "$BUILD/picnic" --frame-size 360x640 --stats \
  --settings "$WORK/settings.txt" --ad-server "http://127.0.0.1:$PORT/getad" >"$WORK/log" 2>&1 || true
echo "== $RUN_SECONDS s in a window while the server sends a bomb =="
grep '^stats:' "$WORK/log" || echo "no stats line at all: no second had a frame"
grep -i "picture" "$WORK/log" || true
awk '/^stats:/ { n++; if (min == "" || $2 < min) min = $2 } END { printf "%d seconds with frames, the slowest %s fps\n", n, (min == "" ? "-" : min) }' "$WORK/log"
