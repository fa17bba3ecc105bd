#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over our own sources (engine/, src/, tools/,
# main.cpp), four files at a time. Exits non-zero when it finds anything.
# Usage: scripts/tidy.sh [build-dir] [file...]   (default build-tidy; default every source)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build-tidy}
shift || true
command -v run-clang-tidy >/dev/null || { echo "tidy: run-clang-tidy not found (Debian package clang-tidy)" >&2; exit 2; }
# A configure step is enough: clang-tidy reads the compile commands, it builds nothing.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPICNIC_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'engine/*.cpp' 'src/*.cpp' 'tools/*.cpp' 'main.cpp')
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# run-clang-tidy takes regular expressions: each path is matched whole, dots escaped.
patterns=()
for f in "${files[@]}"; do patterns+=("$(pwd)/$(printf '%s' "$f" | sed 's/[.[\*^$+?(){}|]/\\&/g')\$"); done
# Every header finding comes once per file that includes it: each is shown once.
run-clang-tidy -quiet -j 4 -p "$BUILD" "${patterns[@]}" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' >"$out" || true
grep -E '(warning|error): .*\[[a-z]' "$out" | sort -u | tee "$out.found" || true
found=$(wc -l <"$out.found")
rm -f "$out.found"
echo "tidy: $found finding(s) in ${#files[@]} file(s)"
[ "$found" -eq 0 ]
