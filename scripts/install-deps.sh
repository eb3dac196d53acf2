#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages the project needs (and, with npm, the browsers' PDF
# reader pdf.js for the tests, into scripts/pdfjs):
#   scripts/install-deps.sh [full]   everything: build, tests (Qt 5 build, sanitizers, PDF checks,
#                                    window screenshots), benchmarks and the demo
#   scripts/install-deps.sh demo     only what building the library and the demo report needs
# Does nothing when they are all present, so it is cheap to call before every build.
set -euo pipefail

set_name=${1:-full}
demo=(
  cmake g++ make pkg-config
  ccache                       # every build of ./r13 and fuzz/run goes through it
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
  nodejs                       # the Oracle grammar check of every statement text (tests/grammar)
)
case "$set_name" in
  demo) packages=("${demo[@]}") ;;
  full) packages=("${full[@]}") ;;
  *) echo "install-deps: unknown set '$set_name' (demo or full)" >&2; exit 2 ;;
esac

# The browsers' PDF reader (pdf.js, from npm) reads every PDF test file too; Node and npm from
# Debian unless a newer Node (with its own npm) is there already.
if [ "$set_name" = full ] && ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "r13: installing ${missing[*]}" >&2
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
[ "$set_name" = full ] || exit 0

# Debian's nodejs comes without npm; NodeSource's brings its own, which Debian's npm would clash with.
if ! command -v npm >/dev/null; then
  echo "r13: installing npm" >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends npm >&2
fi
"$(dirname "$0")/install-sql-grammar.sh" ||
  echo "r13: the grammar check's parser could not be installed; tst_oraclegrammar will fail" >&2
pdfjs=$(dirname "$0")/pdfjs
if [ ! -f "$pdfjs/node_modules/.package-lock.json" ] || [ "$pdfjs/package-lock.json" -nt "$pdfjs/node_modules/.package-lock.json" ]; then
  echo "r13: installing pdf.js (npm) into $pdfjs" >&2
  (cd "$pdfjs" && npm ci --no-audit --no-fund --loglevel=error) >&2
fi
