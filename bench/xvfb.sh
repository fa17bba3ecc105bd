# Sourced by the benchmark scripts: without SDL_VIDEODRIVER=offscreen they draw into a real X
# window, on a private Xvfb server that picks its own free display (-displayfd) and stops when
# the script exits. Sets DISPLAY and SDL_VIDEODRIVER=x11.
start_xvfb() {
  if [ "${SDL_VIDEODRIVER:-x11}" != x11 ]; then return 0; fi
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is missing: install the Debian package xvfb (scripts/deps.sh does)" >&2
    exit 1
  fi
  XVFB_DIR=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$XVFB_DIR/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null; rm -rf "$XVFB_DIR"' EXIT
  for _ in $(seq 100); do
    [ -s "$XVFB_DIR/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$XVFB_DIR/display" ]; then
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$(tr -d '\n' <"$XVFB_DIR/display")"
  export SDL_VIDEODRIVER=x11
}
