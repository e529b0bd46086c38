#!/usr/bin/env bash
# The binary audit of a GP2X program, trusting no emulator: what Linux 2.4 on
# an ARM920T would run. Checks that:
#   - the ELF header names no EABI version (the old ABI's e_flags);
#   - every instruction is one an ARMv4T has (the disassembly's mnemonics
#     against that architecture's list: no clz, blx, ldrd, pld, ldrex, ...),
#     and no Thumb-2 anywhere: the only 32-bit Thumb encoding is bl. (Thumb
#     itself is ARMv4T: the C library's interworking stubs _call_via_rN are.)
#   - every swi's immediate is 0x900000 + n where Linux 2.4's ARM table
#     implements n (platform/gp2x/linux-2.4-calls.txt);
#   - nothing names the kernel's user helpers at 0xffff0fa0..0xffff0fff, which
#     Linux 2.4 does not map: no such word and no `mvn ip, #0xf000` jump.
# The program must keep its symbols (the mapping symbols mark data in code);
# a stripped copy of it is held to the same code by its caller.
# Usage: audit.sh <objdump> <readelf> <calls table> <program>
set -euo pipefail
objdump=$1 readelf=$2 table=$3 program=$4
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

flags=$("$readelf" -h "$program" | awk '/Flags:/ { sub(/,$/, "", $2); print $2 }')
if (((flags >> 24) != 0)); then
    fail "e_flags $flags name EABI version $((flags >> 24)): not the old ABI"
fi

if ! "$readelf" -s "$program" | awk '$8 ~ /^\$a(\.|$)/ { found = 1 } END { exit !found }'; then
    fail "no \$a mapping symbol: the program's symbols are gone, the disassembly cannot tell code from data"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$objdump" -d "$program" >"$work/disassembly"

# Every mnemonic of an ARMv4T in the disassembler's spelling, each with an
# optional condition and S suffix (either way round); data in code is .word,
# .short or .byte.
awk '
BEGIN {
    split("and eor sub rsb add adc sbc rsc tst teq cmp cmn orr mov bic mvn lsl lsr asr ror rrx " \
          "mul mla umull umlal smull smlal ldr str ldrb strb ldrh strh ldrsb ldrsh ldrt strt ldrbt strbt " \
          "ldm ldmia ldmib ldmda ldmdb ldmfd stm stmia stmib stmda stmdb stmfd push pop swp swpb " \
          "b bl bx mrs msr svc swi cdp ldc ldcl stc stcl mcr mrc nop udf", names, " ")
    for (i in names) v4t[names[i]] = 1
    split("eq ne cs hs cc lo mi pl vs vc hi ls ge lt gt le al", names, " ")
    for (i in names) condition[names[i]] = 1
}
function armv4t(m,    n) {
    n = length(m)
    if (m in v4t) return 1
    if (substr(m, n) == "s" && substr(m, 1, n - 1) in v4t) return 1
    if (substr(m, n - 1) in condition && substr(m, 1, n - 2) in v4t) return 1
    if (substr(m, n - 2, 1) == "s" && substr(m, n - 1) in condition && substr(m, 1, n - 3) in v4t) return 1
    if (substr(m, n) == "s" && substr(m, n - 2, 2) in condition && substr(m, 1, n - 3) in v4t) return 1
    return 0
}
/^ *[0-9a-f]+:\t/ {
    split($0, part, "\t")
    mnemonic = part[3]
    sub(/ .*/, "", mnemonic)
    if (mnemonic ~ /^\.(word|short|byte)$/) next
    if (part[2] ~ /^[0-9a-f][0-9a-f][0-9a-f][0-9a-f] [0-9a-f][0-9a-f][0-9a-f][0-9a-f]/ && mnemonic != "bl")
        print "not ARMv4T: Thumb-2: " $0
    else if (!armv4t(mnemonic)) print "not ARMv4T: " $0
}' "$work/disassembly" >"$work/newer"
if [[ -s $work/newer ]]; then
    fail "instructions newer than ARMv4T ($(wc -l <"$work/newer")):"
    head -n 20 "$work/newer"
fi

# The swi immediates against the table's implemented numbers.
awk 'NR == FNR { if ($1 ~ /^[0-9]+$/ && $2 != "sys_ni_syscall") implemented[$1 + 0] = $2; next }
$0 ~ /\t(svc|swi)[a-z]*\t/ {
    split($0, part, "\t")
    value = part[4]
    sub(/[ ;@].*/, "", value)
    sub(/^#/, "", value)
    number = (value ~ /^0x/) ? hex(value) : value + 0
    if (number < 9437184 || !((number - 9437184) in implemented))
        printf "swi %s (%s) is no system call of Linux 2.4: %s\n", value, \
            number < 9437184 ? "EABI form or no old-ABI base" : "call " number - 9437184, $0
    else calls[number - 9437184] = implemented[number - 9437184]
}
function hex(text,    i, digit, result) {
    result = 0
    for (i = 3; i <= length(text); i++) result = result * 16 + index("0123456789abcdef", tolower(substr(text, i, 1))) - 1
    return result
}
END { for (n in calls) print n, calls[n] > "/dev/stderr" }' "$table" "$work/disassembly" >"$work/swi" 2>"$work/calls"
if [[ -s $work/swi ]]; then
    fail "system calls Linux 2.4 lacks:"
    head -n 20 "$work/swi"
fi

# The kernel user helpers: a word in any section, or the jump into them.
if grep -Eq $'\t\\.word\t0xffff0f[a-f][0-9a-f]' "$work/disassembly" ||
    "$objdump" -s "$program" | grep -Eiq ' c00fffff| [a-f][0-9a-f]0fffff'; then
    fail "a word names the kernel's user helpers (0xffff0fa0..0xffff0fff)"
fi
if grep -Eq $'\tmvn[a-z]*\t[a-z0-9]+, #61440' "$work/disassembly"; then
    fail "a jump into the kernel's user helpers (mvn #0xf000)"
fi

if ((failed)); then exit 1; fi
echo "ok: old ABI, ARMv4T code only, no Thumb-2, no user helpers; system calls: $(sort -n "$work/calls" | awk '{ printf "%s%s %s", sep, $1, $2; sep = ", " }')"
