#!/usr/bin/env bash
# Installs what the web build and its browser tests need from Debian: emscripten (with Debian's
# node modules), Chromium, python3-websocket for the DevTools and WebDriver BiDi clients,
# dpkg-dev for `apt-get source`, brotli for the precompressed site, nginx with its brotli module
# (the hosting test serves the site through it: nginx runs only as the test's own process), and
# a deb-src entry of our own for Debian's main archive (the wasm libraries are built from its
# source packages). With --test also the other two browser engines of the tests, Firefox ESR and
# WebKitGTK's MiniBrowser with its WebDriver, and Xvfb, as both need a display. Only what is
# missing; through sudo when not root.
# Usage: scripts/web/deps.sh [--test]
set -euo pipefail
PACKAGES=(emscripten chromium python3-websocket dpkg-dev brotli nginx libnginx-mod-http-brotli-static)
if [ "${1:-}" = "--test" ]; then
  PACKAGES+=(firefox-esr libwebkit2gtk-4.1-0 webkit2gtk-driver xvfb)
fi
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# The deb-src entry takes the URIs and key of the machine's own Debian entry, so a mirror or a
# snapshot the machine is set up for is used for sources too. The security archive serves no
# sources, which is why the recipe pins the main archive's versions.
SRC_LIST=/etc/apt/sources.list.d/picnic-debian-src.sources
need_update=0
if [ ! -f "$SRC_LIST" ]; then
  uris="" signed=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # The first stanza whose Suites name the release itself (not -security).
    read -r uris signed < <(awk '
      /^[[:space:]]*$/ { if (u != "" && s ~ /(^| )bookworm( |$)/) { print u, (k == "" ? "-" : k); exit } u = s = k = "" ; next }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); u = $0 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); s = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); k = $0 }
      END { if (u != "" && s ~ /(^| )bookworm( |$)/) print u, (k == "" ? "-" : k) }' \
      /etc/apt/sources.list.d/debian.sources) || true
  fi
  uris=${uris:-http://deb.debian.org/debian}
  if [ -z "$signed" ] || [ "$signed" = "-" ]; then signed=/usr/share/keyrings/debian-archive-keyring.gpg; fi
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: %s\n' \
    "$uris" "$signed" | $SUDO tee "$SRC_LIST" > /dev/null
  echo "Added $SRC_LIST ($uris)"
  need_update=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" = 1 ]; then
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
