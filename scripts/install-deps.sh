#!/usr/bin/env bash
# Installs, with apt-get, every Debian package the build, the tests and the demo need.
# Does nothing when they are all present, so it is cheap to call before every build.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite libqt5sql5-odbc
  postgresql odbc-postgresql   # the ODBC login test: a server of its own and a driver that checks passwords
  libsqlite3-dev sqlite3
  libgl-dev
  fonts-liberation fonts-dejavu-core
  poppler-utils xvfb xauth
  libqt6printsupport6 libqt5printsupport5 cups printer-driver-cups-pdf
  libxlsxwriter-dev python3 python3-openpyxl
  clang libclang-rt-14-dev valgrind
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "r13: installing ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
