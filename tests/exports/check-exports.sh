#!/usr/bin/env bash
# The Windows DLL exports exactly the host's four functions and the library's two extras, under
# their plain names and nothing else. In the 32-bit DLL each name must also lead to the stdcall
# function that pops the argument bytes the plant's host pushes: the linker's symbol table names
# that function `_Name@Bytes`, at the address the export table gives.
#   check-exports.sh OBJDUMP NM DLL
set -euo pipefail
objdump=$1 nm=$2 dll=$3

declare -A bytes=(
  [DBSyncXE]=12                  # three pointers
  [SetEmpresa]=8                 # one double
  [Ex_F_RMapeamentoDesossaV6]=8  # a pointer and a one-byte Boolean, pushed as four bytes
  [LibExit]=0
  [R13LastError]=0
  [R13RenderPdf]=8               # two pointers
)

table=$("$objdump" -p "$dll")
base=$(awk '$1 == "ImageBase" { print $2 }' <<<"$table")
# "[   0] +base[   1] 1690 Export RVA" lines, then "[   0] DBSyncXE" lines (index into the former).
declare -A rva=()
while read -r index address; do rva[$index]=$address; done < <(
  sed -n '/^Export Address Table --/,/^$/p' <<<"$table" | sed -n 's/^\s*\[ *\([0-9]*\)\] +base\[ *[0-9]*\] *\([0-9a-f]*\) .*/\1 \2/p')
mapfile -t names < <(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$table" |
  sed -n 's/^\s*\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p')

failures=0
fail() { echo "FALHA: $*"; failures=$((failures + 1)); }

[ ${#names[@]} -gt 0 ] || fail "$dll não tem tabela de exportação"
declare -A seen=()
for entry in "${names[@]}"; do
  index=${entry%% *} name=${entry#* }
  seen[$name]=1
  if [ -z "${bytes[$name]+set}" ]; then
    fail "exportação a mais: $name"
    continue
  fi
  echo "$name -> RVA ${rva[$index]:-?}"
done
for name in "${!bytes[@]}"; do
  [ -n "${seen[$name]+set}" ] || fail "não exporta $name"
done

if [[ $("$objdump" -f "$dll") == *"pei-i386"* ]]; then
  symbols=$("$nm" "$dll")
  for entry in "${names[@]}"; do
    index=${entry%% *} name=${entry#* }
    [ -n "${bytes[$name]+set}" ] || continue
    symbol="_${name}@${bytes[$name]}"
    address=$(awk -v s="$symbol" '$3 == s && ($2 == "T" || $2 == "t") { print $1 }' <<<"$symbols")
    if [ -z "$address" ]; then
      fail "$name: nenhuma função stdcall $symbol na biblioteca"
    elif (( 16#$address - 16#$base != 16#${rva[$index]:-0} )); then
      fail "$name: a exportação não leva a $symbol"
    else
      echo "$name = $symbol"
    fi
  done
fi

[ "$failures" -eq 0 ] || exit 1
echo "tabela de exportação correta: ${#names[@]} nomes"
