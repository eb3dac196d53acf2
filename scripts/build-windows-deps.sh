#!/usr/bin/env bash
# Builds what a Windows cross build needs beyond Qt and Debian's MinGW packages, from Debian's own
# source packages, into the project's prefix /opt/r13-mingw-deps-ARCH:
# - libxlsxwriter (the .xlsx export) against Debian's MinGW zlib: include/, lib/ (import library,
#   pkg-config file) and bin/ with every DLL it adds to a deploy folder (libxlsxwriter.dll, zlib1.dll);
# - HarfBuzz with its subsetter (the PDF writer's font subsets), a static library linked into the
#   DLL: include/harfbuzz/, lib/libharfbuzz-subset.a.
# Only the Windows builds call this. Does nothing when the prefix was built by this same script.
#   build-windows-deps.sh x86_64|i686
set -euo pipefail
arch=${1:-}
case "$arch" in
  x86_64 | i686) ;;
  *) echo "uso: build-windows-deps.sh x86_64|i686" >&2; exit 2 ;;
esac
top=$(cd "$(dirname "$0")/.." && pwd)
prefix=/opt/r13-mingw-deps-$arch
triple=$arch-w64-mingw32
# A change of this script (its options, the package) builds the prefix anew.
recipe=$(sha256sum "$0" | cut -c1-16)
[ "$(cat "$prefix/.r13-recipe" 2>/dev/null)" = "$recipe" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# zlib for MinGW (headers, import library, zlib1.dll); dpkg-source unpacks and checks the source.
missing=()
for p in libz-mingw-w64-dev dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

$SUDO mkdir -p /opt
exec 9>"$prefix.lock"
flock 9
[ "$(cat "$prefix/.r13-recipe" 2>/dev/null)" = "$recipe" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "r13: compilando libxlsxwriter e HarfBuzz para Windows ($arch) a partir dos pacotes-fonte do Debian" >&2
# Each step's output goes to a log, shown only when the step fails.
quiet() { "$@" >>"$work/log" 2>&1 || { tail -n 40 "$work/log" >&2; exit 1; }; }

# The source package from the archive this machine already installs from, through a deb-src line
# of our own for this one call: the machine's sources stay as they are. apt checks the archive's
# signature and the files' checksums.
. /etc/os-release
archive=$(apt-get indextargets --format '$(REPO_URI) $(CODENAME)' 'Created-By: Packages' 'Origin: Debian' 2>/dev/null |
  awk -v c="$VERSION_CODENAME" '$2 == c { print $1; exit }')
archive=${archive:-http://deb.debian.org/debian/}
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $VERSION_CODENAME main" \
  >"$work/sources.list"
mkdir -p "$work/lists/partial" "$work/src"
apt_src=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
         -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root)
quiet apt-get "${apt_src[@]}" update
(cd "$work/src" && quiet apt-get "${apt_src[@]}" source libxlsxwriter harfbuzz)
source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'libxlsxwriter-*' -print -quit)
[ -n "$source_dir" ] || { echo "build-windows-deps: o pacote-fonte libxlsxwriter não foi obtido" >&2; exit 1; }
hb_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'harfbuzz-*' -print -quit)
[ -n "$hb_dir" ] || { echo "build-windows-deps: o pacote-fonte harfbuzz não foi obtido" >&2; exit 1; }

# A DLL of its own with the bundled minizip; numbers written the same whatever the C locale.
quiet cmake -S "$source_dir" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DUSE_DTOA_LIBRARY=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib
quiet cmake --build "$work/build" -j "$(nproc)"
DESTDIR="$work/stage" quiet cmake --install "$work/build"
stage=$work/stage$prefix
mkdir -p "$stage/bin"
cp "/usr/$triple/lib/zlib1.dll" "$stage/bin/"
cp "$source_dir/License.txt" "$stage/libxlsxwriter-License.txt"

# HarfBuzz and its subsetter are one source file (harfbuzz-subset.cc includes the library's own):
# built with the options of HarfBuzz's own build, static, so that no DLL of it meets Qt's copy.
mkdir -p "$stage/include/harfbuzz" "$stage/lib"
quiet "$triple-g++" -std=c++11 -O2 -fno-exceptions -fno-rtti -fno-threadsafe-statics -w \
  -c "$hb_dir/src/harfbuzz-subset.cc" -o "$work/harfbuzz-subset.o"
quiet "$triple-ar" rcs "$stage/lib/libharfbuzz-subset.a" "$work/harfbuzz-subset.o"
cp "$hb_dir"/src/hb.h "$hb_dir"/src/hb-*.h "$stage/include/harfbuzz/"
cp "$hb_dir/COPYING" "$stage/harfbuzz-COPYING.txt"
echo "$recipe" >"$stage/.r13-recipe"

$SUDO rm -rf "$prefix"
$SUDO cp -a "$stage" "$prefix"
echo "$prefix"
