#!/usr/bin/env bash
# Builds the Debian package of the build with CPack and has lintian check it: no errors.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
for tool in cpack lintian dpkg-deb; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/test.sh installs it)"; exit 77; }
done
BUILD=$(cd "$1" && pwd)
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT" > "$OUT/cpack.log" 2>&1 || { cat "$OUT/cpack.log"; exit 1; }
DEB=$(ls "$OUT"/*.deb)
dpkg-deb --field "$DEB" Depends > "$OUT/depends.txt"
grep -q libsdl2 "$OUT/depends.txt" || { echo "FAIL: the dependencies lack SDL"; exit 1; }
# Opened while the game runs, not linked: only the package's own list names them.
for lib in libsdl2-mixer-2.0-0 libcurl4; do
  grep -q "$lib" "$OUT/depends.txt" || { echo "FAIL: the dependencies lack $lib"; exit 1; }
done
dpkg-deb --contents "$DEB" > "$OUT/contents.txt"
grep -q ' ./usr/bin/picnic$' "$OUT/contents.txt" || { echo "FAIL: no usr/bin/picnic"; exit 1; }
grep -q ' ./usr/share/picnic/Resources/' "$OUT/contents.txt" || { echo "FAIL: no resources"; exit 1; }
# lintian exits non-zero on errors; as root it also warns that it should not run as root.
status=0
lintian --tag-display-limit 0 --fail-on error "$DEB" > "$OUT/lintian.txt" 2>&1 || status=$?
grep -v 'root privileges' "$OUT/lintian.txt" || true
[ "$status" -eq 0 ] || { echo "FAIL: lintian reports errors"; exit 1; }
echo "package: ok"
