#!/usr/bin/env bash
# Installs the PL/SQL grammar that the grammar check parses every statement text with (the npm
# package pinned with its checksums in tests/grammar/package-lock.json) into
# tests/grammar/node_modules. Does nothing when that version is there already.
set -euo pipefail
cd "$(dirname "$0")/../tests/grammar"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "install-sql-grammar: Node.js and npm are needed (scripts/install-deps.sh installs them)" >&2
  exit 1
fi
want=$(node -p "require('./package.json').dependencies['dt-sql-parser']")
have=$(node -p "require('./node_modules/dt-sql-parser/package.json').version" 2>/dev/null || true)
[ "$have" = "$want" ] && exit 0
echo "r13: installing dt-sql-parser $want into tests/grammar/node_modules" >&2
# npm ci checks every package against the lock file's checksums; no package's scripts run.
npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >&2
