#!/usr/bin/env bash
# Installs the Windows cross toolchain (Qt 5.15 for MinGW-w64, the compilers, wine64) through the
# team's shared installer, for the given architectures (x86_64, i686). Only the Windows builds
# call this: the compilers and wine are large, and the Linux build needs none of them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
installer=${R13_WINDOWS_TOOLCHAIN:-}
if [ -z "$installer" ]; then
  # Beside the project's checkout, or beside the folder of its worktrees.
  for dir in "$top/../shared/toolchain" "$top/../../shared/toolchain"; do
    [ -x "$dir/install.sh" ] && { installer=$dir; break; }
  done
fi
[ -n "$installer" ] && [ -x "$installer/install.sh" ] || {
  echo "r13: the Windows toolchain's install.sh was not found; set R13_WINDOWS_TOOLCHAIN to its folder" >&2
  exit 1
}
"$installer/install.sh" "$@" >/dev/null
