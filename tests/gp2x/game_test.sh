#!/usr/bin/env bash
# The GP2X's game on stand-ins for its device files, started as the menu
# starts it and ended by SIGTERM: it must paint the face onto the framebuffer
# file, write whole buffers of sound into the device's file, leave the register
# window alone, end with status 0 after trying the menu, and print nothing.
# Under qemu-arm every system call it makes is held against Linux 2.4's table
# (qemu's own names, numbered by the kernel headers' old-ABI list); a build
# for another C library than the GP2X's passes - for the table, and that
# check is left out.
# Usage: game_test.sh <game> <stand-in folder> <calls table or -> <face BMP> [emulator...]
set -euo pipefail
game=$1 standins=$2 table=$3 face=$4
shift 4
emulator=("$@")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$standins"
head -c $((320 * 240 * 2)) /dev/zero >"$standins/fb0"
head -c 65536 /dev/zero | tr '\0' '\377' >"$standins/mem"
: >"$standins/dsp"

strace=()
[[ $table != - && ${#emulator[@]} -gt 0 && $(basename "${emulator[0]}") == qemu-arm ]] && strace=(-strace -D "$work/strace")
# The host's SDL needs its dummy video driver named, and probes sound cards
# for its audio, which the game does not open; the GP2X's has neither.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${emulator[@]}" "${strace[@]}" "$game" >"$work/out" 2>"$work/errors" &
pid=$!
# Start-up shows the self-test for a second, then opens the sound.
for _ in $(seq 200); do
    [[ -s $standins/dsp ]] && break
    sleep 0.1
done
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?

check "the game ends with status 0 on SIGTERM, the menu being absent (status $status)" test "$status" -eq 0
check "the game prints nothing" test ! -s "$work/errors" -a ! -s "$work/out"
# The face's pixels of each colour of its palette (entries 0 to 3 of the 4-bit
# BMP, two pixels a byte after its 118-byte header), in RGB565 on the screen:
# the banks, the ripples and the background as they are; the segments in
# their colour or, lit, in 0.
od -An -v -tu1 -j118 "$face" | awk '{ for (i = 1; i <= NF; i++) { n[int($i / 16)]++; n[$i % 16]++ } }
    END { printf "660e %d\n6518 %d\nsegments %d\ne79a %d\n", n[0], n[1], n[2], n[3] }' >"$work/expected"
od -An -v -tx2 -w2 "$standins/fb0" | awk '{ n[$1]++ }
    END { printf "660e %d\n6518 %d\nsegments %d\ne79a %d\n", n["660e"], n["6518"], n["d718"] + n["0000"], n["e79a"]
          for (c in n) if (c !~ /^(0000|660e|6518|d718|e79a)$/) printf "other %s %d\n", c, n[c] }' >"$work/colours"
check "the framebuffer holds the face, its segments lit or not, and nothing else" \
    cmp -s "$work/expected" "$work/colours"
bytes=$(stat -c %s "$standins/dsp")
check "the sound file holds whole buffers of 128 samples ($bytes bytes)" test "$bytes" -gt 0 -a $((bytes % 256)) -eq 0
check "the register window is as it was: the pad only reads it" \
    cmp -s "$standins/mem" <(head -c 65536 /dev/zero | tr '\0' '\377')

if ((${#strace[@]} > 0)); then
    awk -v base=9437184 '
        FILENAME == ARGV[1] { if ($1 ~ /^[0-9]+$/ && $2 != "sys_ni_syscall") implemented[$1] = 1; next }
        FILENAME == ARGV[2] {
            if ($1 == "#define" && $2 ~ /^__NR_/ && match($0, /\+ *[0-9]+\)/)) {
                number[substr($2, 6)] = substr($0, RSTART + 1, RLENGTH - 2) + 0
            }
            next
        }
        $2 ~ /^[a-z_0-9]+\(/ {
            name = $2
            sub(/\(.*/, "", name)
            seen[name] = 1
        }
        END {
            for (name in seen) {
                if (!(name in number)) print "unknown " name
                else if (!(number[name] in implemented)) print "missing " name " " number[name]
                else print "ok " name " " number[name]
            }
        }' "$table" /usr/arm-linux-gnueabi/include/asm/unistd-oabi.h "$work/strace" | sort >"$work/calls"
    check "qemu-arm -strace saw system calls" grep -q '^ok ' "$work/calls"
    check "every system call the game made is one Linux 2.4 implements" \
        test -z "$(grep -v '^ok ' "$work/calls")"
    echo "system calls made: $(awk '{ printf "%s%s %s", sep, $3, $2; sep = ", " }' "$work/calls")"
    grep -v '^ok ' "$work/calls" || true
fi

if ((failures > 0)); then
    echo "--- the game's errors:"
    cat "$work/errors"
    echo "--- the framebuffer's colours, then the face's:"
    cat "$work/colours" "$work/expected"
    exit 1
fi
