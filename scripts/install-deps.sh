#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the project needs:
#   scripts/install-deps.sh [full]   everything: build, tests (Qt 5 build, sanitizers, PDF checks,
#                                    window screenshots), benchmarks and the demo
#   scripts/install-deps.sh demo     only what building the library and the demo report needs
# Does nothing when they are all present, so it is cheap to call before every build.
set -euo pipefail

set_name=${1:-full}
demo=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6printsupport6
  libsqlite3-dev libxlsxwriter-dev
  libharfbuzz-dev              # HarfBuzz's subsetter (libharfbuzz-subset): the PDF writer's font subsets
  libgl-dev
  fonts-liberation fonts-dejavu-core
  qt6-translations-l10n        # Qt's own texts (file dialogs, edit menus, calendar) in Portuguese
)
full=(
  "${demo[@]}"
  libqt6sql6-odbc
  qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite libqt5sql5-odbc libqt5printsupport5
  qttranslations5-l10n         # the same for the Qt 5 build and the Windows package
  postgresql odbc-postgresql   # the ODBC login test: a server of its own and a driver that checks passwords
  sqlite3
  poppler-utils xvfb xauth
  xdotool openbox x11-utils    # keys and clicks through a real X server, a window manager, xprop
  qpdf mupdf-tools ghostscript # the other PDF readers every written file must satisfy
  fonts-cabin                  # a face with CFF outlines only, which the PDF writer embeds as CFF
  fonts-droid-fallback         # a fallback face with one style (CJK), which PDF output draws bold and slanted
  cups printer-driver-cups-pdf
  python3 python3-openpyxl
  clang libclang-rt-14-dev valgrind
  clang-format                 # scripts/check-format.sh
)
case "$set_name" in
  demo) packages=("${demo[@]}") ;;
  full) packages=("${full[@]}") ;;
  *) echo "install-deps: unknown set '$set_name' (demo or full)" >&2; exit 2 ;;
esac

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
