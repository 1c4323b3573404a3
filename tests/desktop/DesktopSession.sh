# Sourced by the desktop tests: a session of their own, shared with no other test run. `start_x11`
# starts Xvfb on a display it finds free itself (-displayfd: tests starting at once never meet); `start_wayland [WESTON OPTIONS]` a headless weston on a socket in a
# runtime directory of the test's own; `start_accessibility` a D-Bus session bus and the AT-SPI bus
# on it, with Qt's accessibility on for the programs started afterwards. Whatever is started is
# ended when the script exits.

pids=()
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
end_session() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap end_session EXIT

start_x11() {
  local log=$1/xvfb.log display=
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$runtime/display" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do display=$(cat "$runtime/display"); [ -n "$display" ] && break; sleep 0.1; done
  [ -n "$display" ] || { echo "Xvfb did not start: see $log"; exit 1; }
  export DISPLAY=:$display QT_QPA_PLATFORM=xcb
}

start_wayland() {
  local log=$1
  shift
  weston --backend=headless-backend.so --use-pixman --socket=wayland-test --idle-time=0 "$@" >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$runtime/wayland-test" ] && break; sleep 0.1; done
  [ -S "$runtime/wayland-test" ] || { echo "weston did not start: see $log"; exit 1; }
  export WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland
  unset DISPLAY
}

start_accessibility() {
  local log=$1 address
  dbus-daemon --session --fork --address="unix:path=$runtime/bus" --print-pid=1 >"$runtime/bus.pid"
  pids+=($(cat "$runtime/bus.pid"))
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null) && break
    sleep 0.1
  done
  [ -n "${address:-}" ] || { echo "the AT-SPI bus did not start: see $log"; exit 1; }
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
