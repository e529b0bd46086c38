#!/usr/bin/env bash
# The PortMaster port as tools/make-port makes it, the zip that PortMaster
# installs and the folder for PortMaster's port repository: both keep
# PortMaster's packaging rules (portmaster_rules.py); the zip holds what the
# folder does, and each game in it is a dynamically linked program for its
# architecture that asks only for the bundled SDL 1.2 and the firmware's
# glibc, C++ runtime and libgcc, with no run path; every ELF file in it asks
# for no newer glibc than its architecture's first version and no newer C++
# runtime than GCC 9's, and port.json names the newest glibc they ask for.
# Usage: port_test.sh <zip> <source folder of the port (dist/portmaster)> <submission folder (ports/riverstep)>
set -euo pipefail
zip=$1 source=$2 submission=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/../support/checks.sh"
says() { grep -Eq "$2" <<<"$1"; }
lacks() { ! grep -Eq "$2" <<<"$1"; }
# The newest version of a kind (GLIBC, GLIBCXX, CXXABI) among a file's
# version needs; 0 when it asks for none.
newest() {
    { echo 0; readelf -V --wide "$1" | grep -o "Name: $2_[0-9.]*" | sed "s/Name: $2_//" || true; } | sort -V | tail -n1
}
glibc_floor() { newest "$1" GLIBC; }
# Whether version $1 is at or below $2.
at_most() { [[ $(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n1) == "$2" ]]; }
# What the firmwares' runtimes are held to: glibc at each architecture's first
# version, which every glibc for it offers, and the C++ runtime of GCC 9.
declare -A glibcBase=([aarch64]=2.17 [armhf]=2.4)
glibcxxBase=3.4.26 cxxabiBase=1.3.12

echo "port: $(basename "$zip"), $(stat -c %s "$zip") bytes"
files=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
expected="Riverstep.sh riverstep/gameinfo.xml riverstep/libs.aarch64/libSDL-1.2.so.0 \
riverstep/libs.armhf/libSDL-1.2.so.0 riverstep/licenses/LICENSE riverstep/licenses/sdl12-compat.txt \
riverstep/port.json riverstep/riverstep.aarch64 riverstep/riverstep.armhf riverstep/riverstep.gptk \
riverstep/riverstep.md riverstep/screenshot.png "
check "the zip holds the launcher and the port's folder, nothing else (it holds: $files)" test "$files" = "$expected"

mkdir "$work/ports"
unzip -q "$zip" -d "$work/ports"
port=$work/ports/riverstep
json=$(cat "$port/port.json")

for form in zip submission; do
    target=$zip
    [[ $form == submission ]] && target=$submission
    rules=$("$(dirname "$0")/portmaster_rules.py" "$form" "$target" 2>&1) || true
    sed "s/^/$form: /" <<<"$rules" | grep -v '^[a-z]*: ok: ' || true
    check "the $form keeps PortMaster's packaging rules" lacks "$rules" '^FAILED|Traceback'
done
check "the launcher is the one in the source tree" cmp "$source/Riverstep.sh" "$work/ports/Riverstep.sh"
check "the key mapping is the one in the source tree" cmp "$source/riverstep.gptk" "$port/riverstep.gptk"
check "the submission's README is the zip's" cmp "$submission/README.md" "$port/riverstep.md"
check "the submission's port.json is the zip's" cmp "$submission/port.json" "$port/port.json"
check "the submission's game folder is the zip's" diff -r "$submission/riverstep" "$port" -x riverstep.md \
    -x port.json -x gameinfo.xml -x screenshot.png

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
    check "libSDL-1.2.so.0 for $arch loads libdl.so.2, where an older glibc keeps dlopen" \
        grep -qw 'libdl\.so\.2' <<<"$lib_needed"
    check "riverstep.$arch has no run path" lacks "$dynamic" 'RPATH|RUNPATH'
    check "riverstep.$arch has its program interpreter from glibc" says "$(readelf -l "$game")" \
        'interpreter: /lib/ld-linux-(aarch64\.so\.1|armhf\.so\.3)'
done

# Every ELF file in the port, whatever its name, held to its architecture's floors.
while IFS= read -r -d '' file; do
    [[ $(head -c 4 "$file") == $'\x7fELF' ]] || continue
    name=${file#"$port"/}
    case $(readelf -h "$file") in
        *AArch64*) arch=aarch64 ;;
        *ARM*) arch=armhf ;;
        *) check "$name is for aarch64 or armhf" false; continue ;;
    esac
    file_floor=$(glibc_floor "$file") glibcxx=$(newest "$file" GLIBCXX) cxxabi=$(newest "$file" CXXABI)
    check "$name asks for glibc $file_floor, at most ${glibcBase[$arch]}" at_most "$file_floor" "${glibcBase[$arch]}"
    check "$name asks for GLIBCXX $glibcxx, at most $glibcxxBase" at_most "$glibcxx" "$glibcxxBase"
    check "$name asks for CXXABI $cxxabi, at most $cxxabiBase" at_most "$cxxabi" "$cxxabiBase"
    floor=$(printf '%s\n%s\n' "$floor" "$file_floor" | sort -V | tail -n1)
done < <(find "$port" -type f -print0 | LC_ALL=C sort -z)
check "port.json names the glibc floor of its games and libraries, $floor" says "$json" "\"min_glibc\": \"$floor\""
check "the port's README names the same floor" grep -q "glibc $floor or newer" "$port/riverstep.md"

if ((failures > 0)); then
    echo "--- port.json:"
    echo "$json"
    exit 1
fi
