# shellcheck shell=bash
# Sourced by the shell tests: `check WHAT COMMAND...` runs the command quietly
# and prints "ok: WHAT" or "FAILED: WHAT", counting the failures in `failures`,
# so that one run reports every check rather than the first that fails.
failures=0
check() {
    local what=$1
    shift
    if "$@" >/dev/null 2>&1; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}
