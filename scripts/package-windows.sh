#!/usr/bin/env bash
# The folder a plant copies beside its host's executable: r13.dll with everything it loads
# (Qt, its plug-ins, SQLite, the MinGW runtime), r13-host.exe to check the installation, an
# r13.ini example and LEIA-ME.txt. Checks at the end that every DLL's imports are in the folder
# or are Windows' own.
#   package-windows.sh BUILD OUT
set -euo pipefail
build=$(realpath "$1") out=$(realpath -m "$2")
top=$(cd "$(dirname "$0")/.." && pwd)
case "$(x86_64-w64-mingw32-objdump -f "$build/tools/r13-host/r13.dll")" in
  *pei-i386*) arch=i686 ;;
  *) arch=x86_64 ;;
esac
qt=/opt/qt5-mingw-$arch
objdump=$arch-w64-mingw32-objdump

rm -rf "$out"
mkdir -p "$out"
cp "$build/tools/r13-host/r13.dll" "$build/tools/r13-host/r13-host.exe" "$out/"
# Qt finds its plug-ins in these folders beside the host's executable.
for plugin in platforms/qwindows.dll sqldrivers/qsqlite.dll sqldrivers/qsqlodbc.dll \
              printsupport/windowsprintersupport.dll styles/qwindowsvistastyle.dll \
              imageformats/qjpeg.dll imageformats/qgif.dll imageformats/qico.dll; do
  mkdir -p "$out/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin" "$out/$plugin"
done

imports() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
# Copies from Qt's bin folder every DLL that the folder's files import, until nothing is missing.
while :; do
  added=0
  while read -r file; do
    while read -r dll; do
      [ -e "$out/$dll" ] || [ ! -e "$qt/bin/$dll" ] || { cp "$qt/bin/$dll" "$out/"; added=1; }
    done < <(imports "$file")
  done < <(find "$out" -iname '*.dll' -o -iname '*.exe')
  [ "$added" = 1 ] || break
done

sed 's/$/\r/' "$top/scripts/package/r13.ini" >"$out/r13.ini"
# Windows' notepad wants CR LF.
sed 's/$/\r/' "$top/scripts/package/LEIA-ME.txt" >"$out/LEIA-ME.txt"

"$top/scripts/check-package.sh" "$objdump" "$out"
echo "$out"
