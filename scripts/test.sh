#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer and runs every test
# through CTest; warnings are errors here, as in CI. Runs every fuzz target for a few seconds
# (scripts/fuzz.sh). Then builds the web version
# (scripts/web.sh: its wasm libraries, built beside the native build, come from their cache
# while the recipe is unchanged) and
# runs its tests in Chromium, Firefox ESR and WebKitGTK. Exits non-zero when any test fails.
# Usage: scripts/test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
bash scripts/web/deps.sh --test
BUILD=${1:-build-test}
mkdir -p "$BUILD"
# The wasm libraries build beside the native build: from a cold cache that is minutes, mostly
# one core running SDL's configure checks one after the other. The tests start when both are done.
bash scripts/web/wasm-deps.sh > "$BUILD/wasm-deps.log" 2>&1 &
wasm_deps=$!
trap 'kill "$wasm_deps" 2>/dev/null || true' EXIT
# File by file, so that an edit rebuilds only what it touches; CI (.ci/run) builds in unity
# batches (PICNIC_UNITY=ON), which is quicker from clean. With clang, which compiles the
# sanitized build in half the time GCC takes (Release builds stay on the default compiler).
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DPICNIC_SANITIZE=ON -DPICNIC_TESTS=ON -DPICNIC_WERROR=ON -DPICNIC_UNITY="${PICNIC_UNITY:-OFF}"
cmake --build "$BUILD" -j "$(nproc)"
wait "$wasm_deps" || { cat "$BUILD/wasm-deps.log"; exit 1; }
status=0
(cd "$BUILD" && ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=1

# A short run of every fuzz target on its seeds and what earlier runs found.
JOBS=$(nproc) bash scripts/fuzz.sh 3 || status=1

# The tests build with clang; the game's own build (scripts/run.sh, the package) uses the
# default compiler, GCC: the game must build with it too, warnings as errors.
GCC_BUILD=$BUILD/gcc-release
cmake -S . -B "$GCC_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPICNIC_TESTS=OFF -DPICNIC_WERROR=ON > /dev/null &&
  cmake --build "$GCC_BUILD" -j "$(nproc)" --target picnic > "$BUILD/gcc-release.log" 2>&1 ||
  { echo "== the game does not build with GCC:"; tail -40 "$BUILD/gcc-release.log"; status=1; }

# The web build packs the Resources the test build has made.
PICNIC_NATIVE_BUILD="$BUILD" bash scripts/web.sh
# The browser tests side by side, one process per engine and Chromium's in two (on two cores,
# side by side, in a little over half the time they take one after the other); each report
# after the other. Debian's
# python3, which has python3-websocket.
runs=("chromium:test_[!m]*.py" chromium:test_mishaps.py firefox:test_web.py webkit:test_web.py)
pids=()
for i in "${!runs[@]}"; do
  run=${runs[$i]}
  PICNIC_WEB_ENGINES=${run%%:*} PICNIC_WEB_SITE="$PWD/build-web/site" PICNIC_NATIVE="$PWD/$BUILD/picnic" \
    /usr/bin/python3 -m unittest discover -s tests/web -p "${run#*:}" -v > "$BUILD/web-tests-$i.log" 2>&1 &
  pids+=($!)
done
for i in "${!runs[@]}"; do
  wait "${pids[$i]}" || status=1
  echo "== browser tests: ${runs[$i]/:/, }"
  cat "$BUILD/web-tests-$i.log"
done
exit $status
