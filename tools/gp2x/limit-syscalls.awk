# Keeps in uClibc-ng's generated bits/sysnum.h only the system calls that Linux
# 2.4's ARM table implements (platform/gp2x/linux-2.4-calls.txt), so that the
# C library compiles its fallbacks (socketcall, exit rather than exit_group, no
# clock_getres in sysconf) instead of calls that kernel lacks.
# Usage: awk -f limit-syscalls.awk <calls table> <sysnum.h>  > new sysnum.h
FNR == NR {
    if ($1 ~ /^[0-9]+$/ && $2 != "sys_ni_syscall") implemented[$1] = 1
    next
}
{ lines[++count] = $0 }
$1 == "#define" && $2 ~ /^__NR_/ && match($0, /\(0x900000 \+ [0-9]+\)$/) {
    number = substr($0, RSTART + 12, RLENGTH - 13)
    if (!(number in implemented)) dropped[$2] = 1
}
# The ARM private calls (0x9f0000 on) are not in that table: none is kept.
$1 == "#define" && $2 ~ /^__ARM_NR_/ && $2 != "__ARM_NR_BASE" { dropped[$2] = 1 }
END {
    for (i = 1; i <= count; ++i) {
        split(lines[i], word, " ")
        if ((word[1] == "#undef" || word[1] == "#define") && (word[2] in dropped || word[3] in dropped)) continue
        print lines[i]
    }
}
