#!/bin/bash
# The demo on a real X server at each display scale Qt is given (QT_SCALE_FACTOR): the window is
# the 800 x 431 client scaled, and what it shows over the display and both switches is the art
# drawn for that scale pixel for pixel (at 100 % and 200 %), so the 200 % window is no enlarged
# 100 % one. The Boost switch is held down through its scaled place and let go off it, which
# shows its pressed image and starts nothing. Screenshots of each scale go to the artifact folder.
#   ScaledDemoInXvfb.sh DEMO_BINARY BITMAP_DIR ARTIFACT_DIR
set -euo pipefail

demo=$1
bitmaps=$2
artifacts=$3
mkdir -p "$artifacts"
rm -f "$artifacts"/*.png

# A failure bound, never a measure.
readonly START_LIMIT_S=20
readonly TITLE="Pelmark Update - Software Version 1.05 - demo with a simulated Pelmark"
# In the window's own units: the display's image and both switches (x y width height), and the
# bitmap each shows when the window is idle; the Boost switch's centre.
readonly PARTS=("281 145 123 24 lcd_idle" "656 44 59 56 edit_up" "659 214 55 55 boost_up")
readonly BOOST="659 214 55 55 boost_down"
readonly BOOST_X=686 BOOST_Y=241

source "$(dirname "$0")/StartXvfb.sh"
# Room for the window at 200 %.
start_xvfb "$artifacts/xvfb.log" 1920x1200x24

failed=0
fail() { echo "scale $scale: $*"; failed=1; }

# Scales a length in the window's units as Qt does.
scaled() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", v * s + 0.5 }'; }

# The window's pixels over one part against its bitmap: the number of pixels that differ.
differing_pixels() {
  local shot=$1 part=($2) suffix=$3
  local x y w h
  x=$(scaled "${part[0]}" "$scale"); y=$(scaled "${part[1]}" "$scale")
  w=$(scaled "${part[2]}" "$scale"); h=$(scaled "${part[3]}" "$scale")
  compare -metric AE "$shot[${w}x${h}+${x}+${y}]" "$bitmaps/${part[4]}$suffix.bmp" null: 2>&1 || true
}

for scale in 1 1.5 2; do
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$demo" >"$artifacts/demo-$scale.log" 2>&1 &
  demo_pid=$!
  pids+=($demo_pid)
  main=$(timeout $START_LIMIT_S xdotool search --sync --onlyvisible --name "$TITLE" | head -1) ||
    { fail "the main window did not appear"; kill $demo_pid; wait $demo_pid || true; continue; }
  sleep 1  # let the first frame be painted before the picture is taken
  shot="$artifacts/scale-$scale.png"
  import -window "$main" "$shot"

  eval "$(xdotool getwindowgeometry --shell "$main")"
  want_width=$(scaled 800 "$scale")
  want_height=$(scaled 431 "$scale")
  [ "$WIDTH x $HEIGHT" = "$want_width x $want_height" ] ||
    fail "the window is $WIDTH x $HEIGHT, not $want_width x $want_height"

  suffix=
  [ "$scale" = 2 ] && suffix=@2x
  if [ "$scale" = 1 ] || [ "$scale" = 2 ]; then
    for part in "${PARTS[@]}"; do
      differing=$(differing_pixels "$shot" "$part" "$suffix")
      [ "$differing" = 0 ] || fail "${part##* } differs from its bitmap in $differing pixels"
    done
    xdotool mousemove --window "$main" "$(scaled $BOOST_X "$scale")" "$(scaled $BOOST_Y "$scale")" mousedown 1
    sleep 1
    import -window "$main" "$artifacts/scale-$scale-boost-held.png"
    xdotool mousemove --window "$main" 10 10 mouseup 1
    differing=$(differing_pixels "$artifacts/scale-$scale-boost-held.png" "$BOOST" "$suffix")
    [ "$differing" = 0 ] || fail "the held Boost switch differs from its pressed bitmap in $differing pixels"
  fi

  xdotool windowfocus --sync "$main" key Escape
  for _ in $(seq $((START_LIMIT_S * 10))); do kill -0 $demo_pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $demo_pid 2>/dev/null; then
    fail "the program did not end on Esc"
    kill $demo_pid
  fi
  wait $demo_pid || fail "the program failed: see $artifacts/demo-$scale.log"
done

# The 200 % window is no pixel-doubled 100 % one: over the art it differs from the 100 %
# screenshot enlarged by repeating pixels.
if [ -f "$artifacts/scale-1.png" ] && [ -f "$artifacts/scale-2.png" ]; then
  scale=2
  convert "$artifacts/scale-1.png" -filter point -resize 200% "$artifacts/scale-1-doubled.png"
  for part in "${PARTS[@]}"; do
    p=($part)
    region="$((2 * p[2]))x$((2 * p[3]))+$((2 * p[0]))+$((2 * p[1]))"
    differing=$(compare -metric AE "$artifacts/scale-2.png[$region]" "$artifacts/scale-1-doubled.png[$region]" null: 2>&1 || true)
    [ "$differing" -gt $((p[2] * p[3])) ] || fail "${p[4]} is the 100 % art doubled ($differing pixels differ)"
  done
  rm -f "$artifacts/scale-1-doubled.png"
fi
[ $failed = 0 ] || exit 1
echo "screenshots: $(ls "$artifacts"/*.png | tr '\n' ' ')"
