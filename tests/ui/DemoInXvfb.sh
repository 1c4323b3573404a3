#!/bin/bash
# The demo build on a real X server: Start clicked with xdotool, the window closed during the run,
# the completion box answered, and the program gone by itself afterwards. Screenshots of the idle
# window, the running upload and the box are left in the artifact folder.
#   DemoInXvfb.sh DEMO_BINARY ARTIFACT_DIR
set -euo pipefail

demo=$1
artifacts=$2
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png

# Failure bounds, never measures: the demo's run takes about 25 s.
readonly START_LIMIT_S=20
readonly RUN_LIMIT_S=120
# The Start switch's centre, in client pixels; without a window manager there is no frame.
readonly START_X=686 START_Y=241
readonly TITLE="Pelmark Update - Software Version 1.05 - demo with a simulated Pelmark"
readonly BOX_TITLE="^OstrelUploadUtil$"

source "$(dirname "$0")/StartXvfb.sh"
start_xvfb "$artifacts/xvfb.log"

QT_QPA_PLATFORM=xcb "$demo" >"$artifacts/demo.log" 2>&1 &
demo_pid=$!
pids+=($demo_pid)

# The first window with the title that is mapped: waits at most `limit` seconds.
find_window() {
  local name=$1 limit=$2
  timeout "$limit" xdotool search --sync --onlyvisible --name "$name" | head -1
}

main=$(find_window "$TITLE" $START_LIMIT_S) || { echo "the main window did not appear"; exit 1; }
sleep 1  # let the first frame be painted before the picture is taken
import -window root "$artifacts/idle.png"

xdotool mousemove --window "$main" $START_X $START_Y click 1
sleep 3
import -window root "$artifacts/running.png"

# Closed during the run: the window must stay until the run's box has been answered.
xdotool windowfocus --sync "$main" key Escape
sleep 1
kill -0 $demo_pid 2>/dev/null || { echo "the program ended during the run"; exit 1; }

box=$(find_window "$BOX_TITLE" $RUN_LIMIT_S) || { echo "no completion box"; exit 1; }
sleep 1
import -window root "$artifacts/box.png"
xdotool search --onlyvisible --name "$TITLE" >/dev/null || { echo "the window went before the box was answered"; exit 1; }
xdotool windowfocus --sync "$box" key Return

for _ in $(seq $((START_LIMIT_S * 10))); do kill -0 $demo_pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $demo_pid 2>/dev/null; then echo "the program did not end after the box"; exit 1; fi
wait $demo_pid || { echo "the program failed: see $artifacts/demo.log"; exit 1; }
echo "screenshots: $artifacts/idle.png $artifacts/running.png $artifacts/box.png"
