# Sourced by the window tests: `start_xvfb FIRST LAST LOG` starts Xvfb on the first free display
# in FIRST..LAST (-noreset: plain Xvfb resets when its last client leaves), exports DISPLAY and waits
# until the server answers. Whatever is added to `pids` is killed when the script exits.

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

start_xvfb() {
  local first=$1 last=$2 log=$3 display= n
  for n in $(seq "$first" "$last"); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=:$n; break; fi
  done
  [ -n "$display" ] || { echo "no free X display"; exit 1; }
  Xvfb "$display" -noreset -screen 0 1280x1024x24 >"$log" 2>&1 &
  pids+=($!)
  export DISPLAY=$display
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; exit 1; }
}
