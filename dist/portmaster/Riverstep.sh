#!/bin/bash
# Riverstep's launcher for PortMaster: finds PortMaster's control.txt, starts
# gptokeyb with the game's key mapping, runs the game for this handheld's
# architecture on the bundled SDL 1.2 library and the firmware's SDL 2, then
# hands back to PortMaster. The game's output goes to log.txt beside it.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
    controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
    controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
    controlfolder="$XDG_DATA_HOME/PortMaster"
else
    controlfolder="/roms/ports/PortMaster"
fi

source "$controlfolder/control.txt"
[ -f "${controlfolder}/mod_${CFW_NAME}.txt" ] && source "${controlfolder}/mod_${CFW_NAME}.txt"
get_controls

GAMEDIR="/$directory/ports/riverstep"
cd "$GAMEDIR" || exit 1
> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

# sdl12-compat from the port, on the firmware's own SDL 2, C library and C++
# runtime.
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}:$LD_LIBRARY_PATH"

# The game reads the keyboard alone; gptokeyb turns the pad into its keys.
$GPTOKEYB "riverstep.${DEVICE_ARCH}" -c "$GAMEDIR/riverstep.gptk" &
pm_platform_helper "$GAMEDIR/riverstep.${DEVICE_ARCH}"
./riverstep.${DEVICE_ARCH}

pm_finish
