#!/usr/bin/env bash
# Builds the web version of Picnic into build-web/site/ (its page is index.html): installs
# emscripten and the rest from Debian, builds the wasm libraries from Debian's source packages
# into a cache reused while their recipe is unchanged, builds Resources natively and then the
# web build that packs them. Usage: scripts/web.sh [--serve]
#   --serve  afterwards serves the site on http://127.0.0.1:8000/ until Ctrl+C
# JOBS=N sets the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
SERVE=0
for arg in "$@"; do
  case "$arg" in
    --serve) SERVE=1 ;;
    *) echo "usage: scripts/web.sh [--serve]" >&2; exit 2 ;;
  esac
done
JOBS=${JOBS:-$(nproc)}
export JOBS
OUT=${PICNIC_WEB_BUILD:-build-web}

bash scripts/deps.sh
bash scripts/web/deps.sh
PREFIX=$(bash scripts/web/wasm-deps.sh | tail -n 1)

# The asset tools are native programs: Resources come from a native build, a Release one of
# our own unless PICNIC_NATIVE_BUILD names a native build folder that has them (scripts/test.sh).
NATIVE=${PICNIC_NATIVE_BUILD:-$OUT/native}
if [ -z "${PICNIC_NATIVE_BUILD:-}" ]; then
  mkdir -p "$OUT"
  cmake -S . -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF > "$OUT/native-configure.log" 2>&1 ||
    { cat "$OUT/native-configure.log"; exit 1; }
fi
cmake --build "$NATIVE" -j "$JOBS" --target picnic_resources
NATIVE=$(cd "$NATIVE" && pwd)

# emcc needs Debian's node modules (acorn); a node from elsewhere does not look there.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$OUT/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF \
  -DPICNIC_WASM_PREFIX="$PREFIX" -DPICNIC_NATIVE_RESOURCES="$NATIVE/Resources" \
  -DPICNIC_NATIVE_ICONS="$NATIVE/icons" \
  -DPICNIC_SITE_DIR="$PWD/$OUT/site" > /dev/null
cmake --build "$OUT/wasm" -j "$JOBS"
echo "The site is in $OUT/site/ (index.html)"

if [ "$SERVE" = 1 ]; then
  echo "Serving it on http://127.0.0.1:8000/ (Ctrl+C ends)"
  exec python3 scripts/web/serve.py "$OUT/site" 8000
fi
