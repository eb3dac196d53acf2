#!/usr/bin/env bash
# Creates the demo plant database (when absent, or left from an earlier day) and renders the
# demo report with the defaults of a fresh report window to a PDF file, whose path it prints.
set -euo pipefail
build=$1
top=$(cd "$(dirname "$0")/.." && pwd)
out=${R13_DEMO_DIR:-$top/out/demo}
db=$out/r13-demo.db
pdf=$out/r13-demo.pdf
host=$build/tools/r13-host/r13-host
mkdir -p "$out"
# A fresh window filters on today's slaughter; the generator makes today the last slaughter day.
if [ ! -f "$db" ] || [ "$(date -r "$db" +%F)" != "$(date +%F)" ]; then
  "$host" demo-db "$db" --force >/dev/null
fi
connection=$out/connection.txt
printf 'SERVER NAME=sqlite:%s\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=1\n' "$db" >"$connection"
echo "Demo database: $db"
# Qt wants a private runtime folder; a batch run without a desktop session has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$out/.runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
# The demo's role password (never built into the library; the plant sets its own).
R13_ROLE_PASSWORD=demo-role "$host" pdf --connection "@$connection" --out "$pdf" >/dev/null
echo "Demo report:   $pdf"
