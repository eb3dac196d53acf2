#!/usr/bin/env bash
# The folder a plant copies beside its host's executable: r13.dll with everything it loads
# (Qt, its plug-ins and Portuguese translation, SQLite, the MinGW runtime, the spreadsheet library and zlib), r13-host.exe to
# check the installation, an r13.ini example and LEIA-ME.txt. Checks at the end that every DLL's
# imports are in the folder or are Windows' own, and that the DLL writes .xlsx workbooks.
#   package-windows.sh BUILD OUT
set -euo pipefail
build=$(realpath "$1") out=$(realpath -m "$2")
top=$(cd "$(dirname "$0")/.." && pwd)
case "$(x86_64-w64-mingw32-objdump -f "$build/tools/r13-host/r13.dll")" in
  *pei-i386*) arch=i686 ;;
  *) arch=x86_64 ;;
esac
qt=/opt/qt5-mingw-$arch
deps=/opt/r13-mingw-deps-$arch # scripts/build-windows-deps.sh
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

# Qt's own texts (file dialogs, edit menus) in Portuguese: the library looks for them here.
mkdir -p "$out/translations"
cp /usr/share/qt5/translations/qtbase_pt_BR.qm "$out/translations/"

imports() { "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
# Copies from Qt's and the project's bin folders every DLL that the folder's files import, until
# nothing is missing.
while :; do
  added=0
  while read -r file; do
    while read -r dll; do
      [ -e "$out/$dll" ] && continue
      for lib in "$qt/bin" "$deps/bin"; do
        [ -e "$lib/$dll" ] && { cp "$lib/$dll" "$out/"; added=1; break; }
      done
    done < <(imports "$file")
  done < <(find "$out" -iname '*.dll' -o -iname '*.exe')
  [ "$added" = 1 ] || break
done
# The spreadsheet library's licence asks that its notice travel with it.
[ ! -e "$out/libxlsxwriter.dll" ] || sed 's/$/\r/' "$deps/libxlsxwriter-License.txt" >"$out/libxlsxwriter-LICENCA.txt"
# The same for HarfBuzz, linked into r13.dll.
sed 's/$/\r/' "$deps/harfbuzz-COPYING.txt" >"$out/harfbuzz-LICENCA.txt"

sed 's/$/\r/' "$top/scripts/package/r13.ini" >"$out/r13.ini"
# Windows' notepad wants CR LF.
sed 's/$/\r/' "$top/scripts/package/LEIA-ME.txt" >"$out/LEIA-ME.txt"

"$top/scripts/check-package.sh" "$objdump" "$out"
# Without the library the window would offer CSV only: the plant's package must write .xlsx.
imports "$out/r13.dll" | grep -qix 'libxlsxwriter.dll' || {
  echo "FALHA: r13.dll foi compilada sem a biblioteca de planilhas (.xlsx); rode scripts/build-windows-deps.sh $arch" >&2
  exit 1
}
echo "$out"
