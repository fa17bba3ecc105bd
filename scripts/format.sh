#!/usr/bin/env bash
# Lays out our C++ files by .clang-format. Usage: scripts/format.sh [--check] [file...]
#   (default every tracked .h/.cpp; --check changes nothing and exits non-zero when a file
#   would change)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format: clang-format not found (Debian package clang-format)" >&2; exit 2; }
mode=(-i)
if [ "${1:-}" = "--check" ]; then
  mode=(--dry-run -Werror)
  shift
fi
if [ $# -gt 0 ]; then
  printf '%s\0' "$@" | xargs -0 clang-format "${mode[@]}"
else
  git ls-files -z '*.h' '*.cpp' | xargs -0 -P 4 -n 20 clang-format "${mode[@]}"
fi
