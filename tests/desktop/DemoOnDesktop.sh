#!/bin/bash
# The demo on a desktop of the test's own, with the AT-SPI bus, driven by a screen reader's means
# (DriveDemo.py): through the accessible Press action alone, or from the keyboard alone on X11.
# The program must end by itself, with status 0, once the driver has pressed Exit.
#   DemoOnDesktop.sh press|keyboard x11|wayland DEMO_BINARY ARTIFACT_DIR [WESTON OPTIONS...]
set -euo pipefail

mode=$1
platform=$2
demo=$3
artifacts=$4
shift 4
mkdir -p "$artifacts"

# A failure bound, never a measure: the quick device's run takes a few seconds.
readonly END_LIMIT_S=20

source "$(dirname "$0")/DesktopSession.sh"
if [ "$platform" = x11 ]; then
  start_x11 "$artifacts"
else
  start_wayland "$artifacts/weston.log" "$@"
fi
start_accessibility "$artifacts/at-spi.log"

# The flash is written by the first status query, and the reports take no time of their own.
OSTREL_DEMO_DEVICE=flash-after=1 "$demo" >"$artifacts/demo.log" 2>&1 &
demo_pid=$!
pids+=($demo_pid)

/usr/bin/python3 "$(dirname "$0")/DriveDemo.py" "$mode"

for _ in $(seq $((END_LIMIT_S * 10))); do kill -0 $demo_pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $demo_pid 2>/dev/null; then echo "the program did not end after Exit"; exit 1; fi
wait $demo_pid || { echo "the program failed: see $artifacts/demo.log"; exit 1; }
