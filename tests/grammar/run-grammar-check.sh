#!/bin/sh
# The CTest test tst_oraclegrammar: prints every statement text with the sql_variants program and
# parses each with a PL/SQL grammar under Node. Skipped (77) only when Node.js is not installed.
#   run-grammar-check.sh SQL_VARIANTS_PROGRAM OUTPUT_FOLDER
set -eu
if ! command -v node >/dev/null 2>&1; then
  echo "Node.js is not installed: the Oracle grammar check is skipped (scripts/install-deps.sh installs it)"
  exit 77
fi
here=$(dirname "$0")
mkdir -p "$2"
"$1" >"$2/sql_variants.json"
exec node "$here/check-oracle-grammar.mjs" "$2/sql_variants.json" "$here"
