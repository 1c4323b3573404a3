# Sourced by the window tests: `start_xvfb LOG [SCREEN]` starts Xvfb on a free display (-noreset:
# plain Xvfb resets when its last client leaves) with a screen of SCREEN (1280x1024x24 unless
# given), exports DISPLAY and waits until the server answers. Xvfb picks the display itself: a
# display whose files are free here may still be taken by a server whose /tmp is not this one's,
# through its abstract socket. Whatever is added to `pids` is killed when the script exits.

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

start_xvfb() {
  local log=$1 screen=${2:-1280x1024x24} number=
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" 3>"$log.display" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    number=$(cat "$log.display" 2>/dev/null || true)
    [ -n "$number" ] && break
    sleep 0.1
  done
  rm -f "$log.display"
  [ -n "$number" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=:$number
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }
}
