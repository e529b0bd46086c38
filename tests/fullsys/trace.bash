# shellcheck shell=bash
# Read by bash before the launcher (BASH_ENV): records, in out/launcher.trace,
# the status that the game left when pm_finish is reached. Only top-level
# commands are seen, so the scripts' own functions stay untraced; pm_finish is
# the launcher's last command, so the launcher's status is its own.
trap '__riverstep_status=$?; [[ $BASH_COMMAND == pm_finish ]] && echo "pm_finish after status $__riverstep_status" >>/out/launcher.trace' DEBUG
