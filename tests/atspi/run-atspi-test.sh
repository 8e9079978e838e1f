#!/usr/bin/env bash
# Runs read_tree.py against the scene program on a virtual display of its
# own, with a session bus of its own (and through it the AT-SPI bus and
# registry, started on demand). Everything it starts has ended when it
# returns.
# Usage: run-atspi-test.sh SCENE_PROGRAM SAMPLE_SQL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

runtime=$(mktemp -d "${TMPDIR:-/tmp}/rpx-atspi-run-XXXXXX")
chmod 700 "$runtime"
xvfb=
cleanup() {
  if [[ -n $xvfb ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT

# Nothing of an outer session may leak in: the test has its own display and
# its own bus.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$runtime QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Xvfb picks a free display and writes its number once it takes
# connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$runtime/display" \
  >"$runtime/xvfb.log" 2>&1 &
xvfb=$!
for ((tries = 0; tries < 600; tries++)); do
  [[ -s $runtime/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$runtime/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s $runtime/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$runtime/display")

# pyatspi is Debian's package for the system's Python, whatever python3 a
# PATH may put first. dbus-run-session ends the bus, and with it the AT-SPI
# bus and registry, when the script ends.
dbus-run-session -- /usr/bin/python3 "$here/read_tree.py" "$1" "$2"
