#!/usr/bin/env bash
# The GP2X game's binary audit (audit.sh), first shown catching each of its
# faults in a tiny program assembled for it, then run on the game itself; and
# the zip's stripped riverstep.gpe held to the same code as the audited game.
# Usage: audit_test.sh <toolchain prefix> <calls table> <game> <stripped game>
set -euo pipefail
prefix=$1 table=$2 game=$3 stripped=$4
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
audit() { "$here/audit.sh" "${prefix}objdump" "${prefix}readelf" "$table" "$@"; }

# A fixture: a program of the given instructions, assembled for the given
# architecture and ABI and linked alone.
fixture() {
    local name=$1 architecture=$2 abi=$3
    shift 3
    printf '\t.text\n\t.global _start\n_start:\n' >"$work/$name.S"
    printf '\t%s\n' "$@" >>"$work/$name.S"
    "${prefix}as" -march="$architecture" -meabi="$abi" "$work/$name.S" -o "$work/$name.o"
    "${prefix}ld" -static -e _start "$work/$name.o" -o "$work/$name"
}
# Passes when the audit refuses the fixture and says why.
refuses() {
    local name=$1 reason=$2
    ! audit "$work/$name" >"$work/$name.out" 2>&1 && grep -q -- "$reason" "$work/$name.out"
}

fixture clean armv4t gnu 'mov r0, #0' 'swi 0x900001' 'bx lr'
fixture eabi armv4t 5 'mov r0, #0' 'swi 0x900001' 'bx lr'
fixture swi0 armv4t gnu 'mov r7, #1' 'swi 0' 'bx lr'
fixture clz armv5te gnu 'clz r0, r1' 'swi 0x900001'
fixture blx armv5te gnu 'blx r2' 'swi 0x900001'
fixture past armv4t gnu 'swi 0x900108' 'bx lr'
fixture absent armv4t gnu 'swi 0x9000f8' 'bx lr'
fixture helper armv4t gnu 'mvn ip, #0xf000' 'sub pc, ip, #63'
fixture helperword armv4t gnu 'ldr r0, =0xffff0fc0' 'bx lr'
fixture thumb armv4t gnu '.thumb' 'mov r0, #0' 'bx lr' '.arm' 'swi 0x900001'
fixture thumb2 armv6t2 gnu '.thumb' '.syntax unified' 'ldr.w r0, [r1, #4]' 'bx lr' '.arm' 'swi 0x900001'

check "a clean old-ABI ARMv4T program passes" audit "$work/clean"
check "EABI version 5 e_flags are refused" refuses eabi "not the old ABI"
check "an EABI swi 0 is refused" refuses swi0 "EABI form"
check "a clz (ARMv5) is refused" refuses clz "not ARMv4T:.*clz"
check "a blx (ARMv5) is refused" refuses blx "not ARMv4T:.*blx"
check "call 264 (clock_getres), past Linux 2.4's table, is refused" refuses past "call 264"
check "call 248 (exit_group), a slot Linux 2.4 leaves empty, is refused" refuses absent "call 248"
check "a jump into the kernel's user helpers is refused" refuses helper "user helpers"
check "a word naming a kernel user helper is refused" refuses helperword "user helpers"
check "Thumb as an ARMv4T has it passes" audit "$work/thumb"
check "a 32-bit Thumb-2 instruction is refused" refuses thumb2 "Thumb-2"

check "the game passes the audit" audit "$game"
audit "$game" || true
# The zip's copy has no symbols to tell code from data; its sections must be
# the audited game's, byte for byte.
same_code() {
    local section
    for section in .text .rodata .data .init .fini; do
        "${prefix}objcopy" -O binary -j "$section" "$game" "$work/game$section" 2>/dev/null || return 1
        "${prefix}objcopy" -O binary -j "$section" "$stripped" "$work/stripped$section" 2>/dev/null || return 1
        cmp -s "$work/game$section" "$work/stripped$section" || return 1
    done
}
check "riverstep.gpe holds exactly the audited game's code and data" same_code

if ((failures > 0)); then
    for out in "$work"/*.out; do
        echo "--- $(basename "$out" .out):"
        cat "$out"
    done
    exit 1
fi
