#!/usr/bin/env bash
# Creates the demo plant database (once) and shows what it holds.
set -euo pipefail
build=$1
top=$(cd "$(dirname "$0")/.." && pwd)
out=${R13_DEMO_DIR:-$top/out/demo}
db=$out/r13-demo.db
host=$build/tools/r13-host/r13-host
mkdir -p "$out"
if [ ! -f "$db" ]; then
  "$host" demo-db "$db"
fi
echo "Demo database: $db"
echo "Rows per table:"
sqlite3 "$db" "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name" | while read -r t; do
  printf '  %-45s %s\n' "$t" "$(sqlite3 "$db" "SELECT COUNT(*) FROM \"$t\"")"
done
