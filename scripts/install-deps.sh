#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-documentation-tools libqt6help6 libqt6svg6 qt6-qpa-plugins libgl-dev
  qt6-translations-l10n
  libsqlite3-dev sqlite3
  libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xauth
  # The screen reader's view in the tests: a session bus, the AT-SPI bus and
  # registry, and the Python client that reads the tree.
  dbus at-spi2-core python3-pyatspi
  fonts-liberation fonts-dejavu-core fonts-crosextra-carlito
  # The man page (help2man with a German locale compiled from the locales'
  # sources), the package (CPack with dpkg-shlibdeps), and CI's checks of the
  # installed tree.
  help2man locales dpkg-dev file
  desktop-file-utils appstream man-db groff-base
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  SUDO=sudo
else
  SUDO=
fi
echo "install-deps: installing ${missing[*]}" >&2
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
