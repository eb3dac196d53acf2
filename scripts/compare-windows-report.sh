#!/usr/bin/env bash
# The demo report written under wine by the 64-bit Windows build must equal the Linux one page
# for page: the same database, the same filters, both through `r13-host pdf`; compared as the
# text of `pdftotext -layout`, the emission time and the width of runs of spaces aside (the two
# font engines place a centred caption a fraction of a character apart). The workbooks of the
# same request, read back here by openpyxl, must hold the same cells.
#   compare-windows-report.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
linux=$(realpath "$1") windows=$(realpath "$2")
top=$(cd "$(dirname "$0")/.." && pwd)
qt=/opt/qt5-mingw-x86_64
deps=/opt/r13-mingw-deps-x86_64
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/runtime R13_ROLE_PASSWORD=demo-role
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A fixed plant and fixed filters, so the run does not depend on today's date.
"$linux/tools/r13-host/r13-host" demo-db "$work/demo.db" --end-date 10/03/2024 --seed 13 >/dev/null
filters=(--linha 2 --abate 08/03/2024:10/03/2024)
printf 'SERVER NAME=sqlite:%s\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=1\n' "$work/demo.db" >"$work/linux.txt"
printf 'SERVER NAME=sqlite:Z:%s\nUSER NAME=DEMO\nPASSWORD=demo\nDEFAULT COMPANY=1\n' "$work/demo.db" >"$work/windows.txt"

QT_QPA_PLATFORM=offscreen "$linux/tools/r13-host/r13-host" pdf --connection "@$work/linux.txt" \
  --out "$work/linux.pdf" --xlsx "$work/linux.xlsx" "${filters[@]}" >/dev/null
"$top/scripts/wine-run" --prefix "$windows/wine" --qt "$qt" --dlls "$deps/bin" \
  "$windows/tools/r13-host/r13-host.exe" pdf --connection "@Z:$work/windows.txt" --out "Z:$work/windows.pdf" \
  --xlsx "Z:$work/windows.xlsx" "${filters[@]}" >/dev/null

status=0
pages=()
for side in linux windows; do
  pages[${#pages[@]}]=$(pdfinfo "$work/$side.pdf" | awk '$1 == "Pages:" { print $2 }')
  pdftotext -layout "$work/$side.pdf" - | sed -E 's/Emissão: [0-9\/]+ [0-9:]+/Emissão: -/' >"$work/$side.text"
done
echo "páginas: Linux ${pages[0]}, Windows ${pages[1]}"
if [ "${pages[0]}" != "${pages[1]}" ]; then
  echo "FALHA: o número de páginas difere" >&2
  status=1
fi
if ! grep -q 'Mapeamento de Quartos Desossados' "$work/windows.text"; then
  echo "FALHA: o PDF do Windows não tem texto (letras desenhadas sem fonte)" >&2
  status=1
elif ! diff -b "$work/linux.text" "$work/windows.text" >"$work/diff"; then
  echo "FALHA: o texto das páginas difere:" >&2
  head -40 "$work/diff" >&2
  status=1
fi
for side in linux windows; do
  if [ ! -s "$work/$side.xlsx" ]; then
    echo "FALHA: a planilha $side.xlsx não foi gravada" >&2
    status=1
  else
    /usr/bin/python3 "$top/tests/report/readers/read_xlsx.py" "$work/$side.xlsx" >"$work/$side.cells" || status=1
  fi
done
if [ -s "$work/linux.cells" ] && [ -s "$work/windows.cells" ]; then
  if cmp -s "$work/linux.cells" "$work/windows.cells"; then
    echo "planilhas iguais: $(python3 -c 'import json,sys; b=json.load(open(sys.argv[1])); print(", ".join("%s %d linhas" % (s["name"], len(s["rows"])) for s in b["sheets"]))' "$work/windows.cells")"
  else
    echo "FALHA: as células das planilhas diferem" >&2
    status=1
  fi
fi
[ "$status" -ne 0 ] || echo "relatório igual página por página"
exit "$status"
