#!/usr/bin/env bash
# The device's package as `--target package` makes it, made afresh in a scratch
# folder: exactly the folder riverstep/ with the game as riverstep.gpe, its icon
# and the readme; the game in it a statically linked ARM executable of the
# build's ABI (the ARM build's EABI version 5, the GP2X's old ABI), soft float,
# that the handheld runs without any library.
# Usage: package_test.sh <build directory> <cpack> <cmake> <readelf> <readme> <zip name>
#                        <the ABI in words> <readelf's flags for it, a regular expression>
set -euo pipefail
build=$1 cpack=$2 cmake=$3 readelf=$4 readme=$5 zipname=$6 abi=$7 flags=$8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/../support/checks.sh"

(cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; exit 1; }
zips=("$work"/out/*.zip)
[[ ${#zips[@]} -eq 1 && -f ${zips[0]} ]] || { echo "FAILED: cpack made one zip"; ls -l "$work/out"; exit 1; }
zip=${zips[0]}
check "the zip is $zipname" test "$(basename "$zip")" = "$zipname"
echo "package: $(basename "$zip"), $(stat -c %s "$zip") bytes"

files=$("$cmake" -E tar tf "$zip" | grep -v '/$' | sort | tr '\n' ' ')
check "the zip holds exactly the game, its icon and the readme (it holds: $files)" \
    test "$files" = "riverstep/readme.txt riverstep/riverstep.gpe riverstep/riverstep.png "

mkdir "$work/card"
(cd "$work/card" && "$cmake" -E tar xf "$zip")
game=$work/card/riverstep/riverstep.gpe
header=$("$readelf" -h "$game" 2>&1 || true)
dynamic=$("$readelf" -d "$game" 2>&1 || true)
segments=$("$readelf" -l "$game" 2>&1 || true)
sections=$("$readelf" -S "$game" 2>&1 || true)
says() { grep -Eq "$2" <<<"$1"; }
lacks() { ! grep -Eq "$2" <<<"$1"; }
check "the game is executable once unpacked" test -x "$game"
check "the game is a 32-bit ELF executable" says "$header" 'Class:[[:space:]]+ELF32'
check "the game is for ARM" says "$header" 'Machine:[[:space:]]+ARM'
check "the game is a fixed-address executable" says "$header" 'Type:[[:space:]]+EXEC'
check "the game follows $abi" says "$header" "$flags"
check "the game has no dynamic section: statically linked" says "$dynamic" 'There is no dynamic section'
check "readelf lists the game's program headers" says "$segments" 'Program Headers:'
check "the game asks for no program interpreter" lacks "$segments" 'INTERP'
check "readelf lists the game's sections" says "$sections" 'Section Headers:'
check "the game carries no symbol table: stripped for the card" lacks "$sections" '\.symtab'
check "the icon is a PNG" \
    test "$(head -c 8 "$work/card/riverstep/riverstep.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a
check "the readme is the device's readme" cmp "$readme" "$work/card/riverstep/readme.txt"

if ((failures > 0)); then
    echo "--- readelf -h says:"
    echo "$header"
    exit 1
fi
