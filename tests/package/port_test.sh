#!/usr/bin/env bash
# The PortMaster port as tools/make-port makes it: the zip holds what
# PortMaster requires under its names, and each game in it is a dynamically
# linked program for its architecture that asks only for the bundled SDL 1.2
# and the firmware's glibc, C++ runtime and libgcc, with no run path, and
# whose glibc floor is the one port.json names.
# Usage: port_test.sh <zip> <source folder of the port (dist/portmaster)>
set -euo pipefail
zip=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/../support/checks.sh"
says() { grep -Eq "$2" <<<"$1"; }
lacks() { ! grep -Eq "$2" <<<"$1"; }
# Width and height from a PNG's IHDR chunk, as "W H".
png_size() {
    [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || return 1
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
# The newest GLIBC_ version among a file's version needs.
glibc_floor() { readelf -V --wide "$1" | grep -o 'Name: GLIBC_[0-9.]*' | sed 's/Name: GLIBC_//' | sort -V | tail -n1; }

echo "port: $(basename "$zip"), $(stat -c %s "$zip") bytes"
files=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
expected="Riverstep.sh riverstep/README.md riverstep/gameinfo.xml riverstep/libs.aarch64/libSDL-1.2.so.0 \
riverstep/libs.armhf/libSDL-1.2.so.0 riverstep/licenses/LICENSE riverstep/licenses/sdl12-compat.txt \
riverstep/port.json riverstep/riverstep.aarch64 riverstep/riverstep.armhf riverstep/riverstep.gptk \
riverstep/screenshot.png "
check "the zip holds the launcher and the port's folder, nothing else (it holds: $files)" test "$files" = "$expected"

mkdir "$work/ports"
unzip -q "$zip" -d "$work/ports"
port=$work/ports/riverstep
json=$(cat "$port/port.json")

# PortMaster's naming: a lowercase port folder of letters, digits, '.' and
# '_', a launcher whose name starts with a capital and ends in .sh, and
# port.json naming both and the zip.
check "the port's folder name is PortMaster's kind of name" grep -Eqx '[a-z0-9][a-z0-9._]*' <<<"riverstep"
check "the launcher is named with a capital and .sh" grep -Eqx '[A-Z][A-Za-z0-9 ._-]*\.sh' <<<"Riverstep.sh"
check "the launcher is executable once unpacked" test -x "$work/ports/Riverstep.sh"
check "the launcher is the one in the source tree" cmp "$source/Riverstep.sh" "$work/ports/Riverstep.sh"
check "port.json names the zip" says "$json" '"name": "riverstep.zip"'
check "port.json lists the launcher and the folder as its items" \
    says "$(tr -d ' \n' <<<"$json")" '"items":\["Riverstep.sh","riverstep"\]'
check "port.json names both architectures" says "$(tr -d ' \n' <<<"$json")" '"arch":\["aarch64","armhf"\]'
check "port.json says it is ready to run" says "$json" '"rtr": true'
check "port.json has a title" says "$json" '"title": "Riverstep"'
check "gameinfo.xml starts the launcher" grep -q '<path>./Riverstep.sh</path>' "$port/gameinfo.xml"
check "the key mapping is the one in the source tree" cmp "$source/riverstep.gptk" "$port/riverstep.gptk"
read -r width height < <(png_size "$port/screenshot.png" || echo "0 0")
check "the screenshot is a PNG of at least 640x480 (it is ${width}x${height})" \
    test "$width" -ge 640 -a "$height" -ge 480
check "the game's licence is there" grep -q 'MIT License' "$port/licenses/LICENSE"
check "sdl12-compat's licence is there" grep -qi 'zlib' "$port/licenses/sdl12-compat.txt"

floor=0
for arch in aarch64 armhf; do
    game=$port/riverstep.$arch
    library=$port/libs.$arch/libSDL-1.2.so.0
    header=$(readelf -h "$game" 2>&1 || true)
    dynamic=$(readelf -d "$game" 2>&1 || true)
    needed=$(grep -o 'Shared library: \[[^]]*\]' <<<"$dynamic" | sed 's/.*\[\(.*\)\]/\1/' | LC_ALL=C sort | tr '\n' ' ')
    lib_needed=$(readelf -d "$library" | grep -o 'Shared library: \[[^]]*\]' | sed 's/.*\[\(.*\)\]/\1/' |
        LC_ALL=C sort | tr '\n' ' ')
    case $arch in
        aarch64) machine='Machine:[[:space:]]+AArch64' class=ELF64 ;;
        armhf) machine='Machine:[[:space:]]+ARM$' class=ELF32 ;;
    esac
    check "riverstep.$arch is executable once unpacked" test -x "$game"
    check "riverstep.$arch is $class" says "$header" "Class:[[:space:]]+$class"
    check "riverstep.$arch is for its machine" says "$header" "$machine"
    check "libs.$arch holds SDL 1.2 for the same machine" says "$(readelf -h "$library")" "$machine"
    if [[ $arch == armhf ]]; then
        check "riverstep.armhf uses the hard-float ABI" says "$header" 'Flags:.*hard-float ABI'
    fi
    check "riverstep.$arch asks for the bundled SDL 1.2, libstdc++, libgcc and libc alone (it asks for: $needed)" \
        test "$needed" = "libSDL-1.2.so.0 libc.so.6 libgcc_s.so.1 libstdc++.so.6 "
    check "libSDL-1.2.so.0 for $arch asks for glibc alone (it asks for: $lib_needed)" \
        grep -Eqx '((ld-linux[a-z0-9-]*|lib(c|dl|m|pthread))\.so\.[0-9]+ )+' <<<"$lib_needed"
    check "riverstep.$arch has no run path" lacks "$dynamic" 'RPATH|RUNPATH'
    check "riverstep.$arch has its program interpreter from glibc" says "$(readelf -l "$game")" \
        'interpreter: /lib/ld-linux-(aarch64\.so\.1|armhf\.so\.3)'
    echo "libstdc++ floor of riverstep.$arch: $(readelf -V --wide "$game" | grep -o 'Name: GLIBCXX_[0-9.]*' |
        sed 's/Name: //' | sort -V | tail -n1)"
    for file in "$game" "$library"; do
        file_floor=$(glibc_floor "$file")
        echo "glibc floor of ${file#"$port"/}: $file_floor"
        floor=$(printf '%s\n%s\n' "$floor" "$file_floor" | sort -V | tail -n1)
    done
done
check "port.json names the glibc floor of its games and libraries, $floor" says "$json" "\"min_glibc\": \"$floor\""
check "the port's README names the same floor" grep -q "glibc $floor or newer" "$port/README.md"

if ((failures > 0)); then
    echo "--- port.json:"
    echo "$json"
    exit 1
fi
