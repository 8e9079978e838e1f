#!/usr/bin/env bash
# Runs read_tree.py against the scene program on a virtual display of its
# own, with a session bus of its own (and through it the AT-SPI bus and
# registry, started on demand). Everything it starts ends with it.
# Usage: run-atspi-test.sh SCENE_PROGRAM SAMPLE_SQL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

runtime=$(mktemp -d "${TMPDIR:-/tmp}/rpx-atspi-run-XXXXXX")
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
# Nothing of an outer session may leak in: the test has its own bus.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# pyatspi is Debian's package for the system's Python, whatever python3 a
# PATH may put first.
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  dbus-run-session -- /usr/bin/python3 "$here/read_tree.py" "$1" "$2"
