#!/usr/bin/env bash
# Every DLL and program in a Windows deploy folder finds what it imports: in the folder itself,
# or among the DLLs every Windows has.
#   check-package.sh OBJDUMP FOLDER
set -euo pipefail
objdump=$1 folder=$2
system=" kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll
  ws2_32.dll msvcrt.dll comdlg32.dll winspool.drv imm32.dll winmm.dll version.dll dwmapi.dll
  uxtheme.dll netapi32.dll userenv.dll mpr.dll odbc32.dll d3d9.dll d3d11.dll dxgi.dll d2d1.dll
  dwrite.dll crypt32.dll bcrypt.dll shlwapi.dll comctl32.dll psapi.dll wtsapi32.dll setupapi.dll
  iphlpapi.dll dnsapi.dll secur32.dll opengl32.dll "
system=" $(echo $system) " # one space between names
failures=0
for required in r13.dll platforms/qwindows.dll sqldrivers/qsqlite.dll printsupport/windowsprintersupport.dll \
                styles/qwindowsvistastyle.dll sqlite3.dll translations/qtbase_pt_BR.qm LEIA-ME.txt r13.ini; do
  [ -e "$folder/$required" ] || { echo "FALHA: falta $required"; failures=$((failures + 1)); }
done
while read -r file; do
  while read -r dll; do
    lower=${dll,,}
    [[ "$system" == *" $lower "* || "$lower" == api-ms-win-* ]] && continue
    [ -n "$(find "$folder" -maxdepth 1 -iname "$dll" -print -quit)" ] && continue
    echo "FALHA: ${file#"$folder"/} importa $dll, que não está na pasta"
    failures=$((failures + 1))
  done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$folder" -iname '*.dll' -o -iname '*.exe')
[ "$failures" -eq 0 ] || exit 1
echo "pasta completa: $(find "$folder" -iname '*.dll' | wc -l) DLLs"
