#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer and runs every test
# through CTest; warnings are errors here, as in CI. Runs every fuzz target for a few seconds
# (scripts/fuzz.sh). Then builds the web version
# (scripts/web.sh: its wasm libraries come from their cache while the recipe is unchanged) and
# runs its tests in headless Chromium. Exits non-zero when any test fails.
# Usage: scripts/test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test
BUILD=${1:-build-test}
# File by file, so that an edit rebuilds only what it touches; CI (.ci/run) builds in unity
# batches (PICNIC_UNITY=ON), which is quicker from clean.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPICNIC_SANITIZE=ON -DPICNIC_TESTS=ON -DPICNIC_WERROR=ON \
  -DPICNIC_UNITY="${PICNIC_UNITY:-OFF}"
cmake --build "$BUILD" -j "$(nproc)"
status=0
(cd "$BUILD" && ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=1

# A short run of every fuzz target on its seeds and what earlier runs found.
JOBS=$(nproc) bash scripts/fuzz.sh 3 || status=1

# The web build packs the Resources the test build has made.
PICNIC_NATIVE_BUILD="$BUILD" bash scripts/web.sh
# Debian's python3, which has python3-websocket.
PICNIC_WEB_SITE="$PWD/build-web/site" PICNIC_NATIVE="$PWD/$BUILD/picnic" \
  /usr/bin/python3 -m unittest discover -s tests/web -v || status=1
exit $status
