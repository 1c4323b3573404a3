#!/bin/bash
# The native demo under Wine on a real X server: the window's title, client area and switch names
# checked from inside Wine, Start clicked with xdotool, the window closed during the run, the
# completion box read and answered, and the program gone by itself afterwards. Screenshots of the
# idle window, the running upload and the box are left in the artifact folder. The kernel test's
# Wine mode runs the real program the same way, against the Pelmark that its guest's kernel
# presents, and names the real program's title and, for a build that carries the test image, the
# box of its refusal. With LOG_PIXELS set (144 for a desktop at 150 %), the prefix's desktop is set
# to those dots per inch first, and the window must open scaled to them, not refuse the display.
#   [LOG_PIXELS=DPI] DemoInWine.sh RUN_WINE WINE_PREFIX DEMO_EXE PROBE_EXE ARTIFACT_DIR [TITLE [BOX_TEXT]]
set -euo pipefail

run_wine=$1
prefix=$2
demo=$3
probe=$4
artifacts=$5
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png

# Failure bounds, never measures: Wine's first start makes its prefix; the run takes about 10 s.
readonly START_LIMIT_S=90
readonly RUN_LIMIT_S=120
readonly END_LIMIT_S=20
readonly TITLE=${6:-"Pelmark Update - Software Version 1.05 - demo with a simulated Pelmark"}
readonly BOX_TITLE="OstrelUploadUtil"
readonly BOX_TEXT=${7:-"Main update complete...."}
readonly DPI=${LOG_PIXELS:-96}
# A length in the window's 96-dpi units in the display's pixels, rounded as Windows' MulDiv does.
scaled() { echo $((($1 * DPI + 48) / 96)); }
readonly CLIENT_SIZE="$(scaled 800) $(scaled 431)"
# The Start switch's centre, in client pixels (its rectangle: 659..714, 214..269 at 96 dpi).
readonly START_X=$(scaled 686) START_Y=$(scaled 241)

source "$(dirname "$0")/StartXvfb.sh"
start_xvfb "$artifacts/xvfb.log"

if [ -n "${LOG_PIXELS:-}" ]; then
  "$run_wine" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$LOG_PIXELS" /f >/dev/null 2>&1
  WINEPREFIX=$(realpath -m "$prefix") /usr/lib/wine/wineserver64 -w
fi

# Windows programs end their lines with CR LF.
probe() { "$run_wine" "$prefix" "$probe" "$@" 2>>"$artifacts/probe.log" | tr -d '\r'; }

# Asks the probe until it answers: waits at most `limit` seconds.
wait_for() {
  local limit=$1; shift
  local deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    if out=$(probe "$@"); then printf '%s\n' "$out"; return 0; fi
    sleep 0.5
  done
  return 1
}

"$run_wine" "$prefix" "$demo" >"$artifacts/demo.log" 2>&1 &
demo_pid=$!
pids+=($demo_pid)

client=$(wait_for $START_LIMIT_S client "$TITLE") || { echo "no window titled \"$TITLE\""; exit 1; }
read -r left top width height <<<"$client"
[ "$width $height" = "$CLIENT_SIZE" ] || { echo "client area $width x $height, not ${CLIENT_SIZE/ / x }"; exit 1; }
buttons=$(probe buttons "$TITLE" | sort | paste -sd "|")
[ "$buttons" = "Exit|Start Software Update" ] || { echo "the switches are named \"$buttons\", not by their tooltips"; exit 1; }
sleep 1  # let the first frame be painted before the picture is taken
import -window root "$artifacts/idle.png"

# The keyboard, once the idle window is taken: the focus starts on Start, and Tab and Shift+Tab
# move it between the switches, which then shows its ring (focus.png).
expect_focus() {
  local deadline=$((SECONDS + START_LIMIT_S))
  until [ "$(probe focus "$TITLE")" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || { echo "the focus is on \"$(probe focus "$TITLE")\", not on \"$1\""; exit 1; }
    sleep 0.2
  done
}
expect_focus "Start Software Update"
xdotool key Tab
expect_focus "Exit"
xdotool key shift+Tab
expect_focus "Start Software Update"
sleep 1  # let the ring be painted
import -window root "$artifacts/focus.png"

xdotool mousemove $((left + START_X)) $((top + START_Y)) click 1
sleep 1
import -window root "$artifacts/running.png"

# Closed during the run: the window must stay until the run's box has been answered.
probe close "$TITLE"
sleep 1
kill -0 $demo_pid 2>/dev/null || { echo "the program ended during the run"; exit 1; }

deadline=$((SECONDS + RUN_LIMIT_S))
until probe text "$BOX_TITLE" 2>/dev/null | grep -qF "$BOX_TEXT"; do
  [ $SECONDS -lt $deadline ] || { echo "no box saying \"$BOX_TEXT\""; exit 1; }
  sleep 0.5
done
sleep 1
import -window root "$artifacts/box.png"
probe client "$TITLE" >/dev/null || { echo "the window went before the box was answered"; exit 1; }
probe press "$BOX_TITLE"

for _ in $(seq $((END_LIMIT_S * 10))); do kill -0 $demo_pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $demo_pid 2>/dev/null; then echo "the program did not end after the box"; exit 1; fi
wait $demo_pid || { echo "the program failed: see $artifacts/demo.log"; exit 1; }
echo "screenshots: $artifacts/idle.png $artifacts/running.png $artifacts/box.png"
