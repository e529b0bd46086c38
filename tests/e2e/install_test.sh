#!/usr/bin/env bash
# Installs the built game into a scratch prefix and checks what lands there: the
# game, its menu entry, its icon, and metadata that AppStream accepts.
# Usage: install_test.sh <build directory>
set -euo pipefail
build=$1
id=org.riverstep.Riverstep
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

. "$(dirname "$0")/../support/checks.sh"
# Width and height from a PNG's IHDR chunk, as "WxH".
png_size() {
    [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || return 1
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    echo "${w}x${h}"
}

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/128x128/apps/$id.png

check "the game is installed as bin/riverstep" test -x "$prefix/bin/riverstep"
check "the menu entry starts it" grep -qx 'Exec=riverstep' "$desktop"
check "the menu entry files it under games, arcade" grep -qx 'Categories=Game;ArcadeGame;' "$desktop"
check "the menu entry names the installed icon" grep -qx "Icon=$id" "$desktop"
check "the icon is a 128x128 PNG" test "$(png_size "$icon")" = 128x128
check "the metadata launches the menu entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "AppStream accepts the metadata" appstreamcli validate --no-net "$metainfo"
check "AppStream accepts the installed tree" appstreamcli validate-tree --no-net "$prefix"
if command -v desktop-file-validate >/dev/null; then
    check "the menu entry is a valid desktop file" desktop-file-validate "$desktop"
fi

if ((failures > 0)); then
    echo "--- appstreamcli says:"
    appstreamcli validate --no-net "$metainfo" || true
    appstreamcli validate-tree --no-net "$prefix" || true
    exit 1
fi
