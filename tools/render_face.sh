#!/usr/bin/env bash
# Renders the LCD face for the README: docs/face-off.png (the bare face) and
# docs/face-lit.png (all 156 segments lit), both at twice the size with square
# pixels. Needs ImageMagick's convert. Run after redrawing assets/background.bmp.
set -euo pipefail
cd "$(dirname "$0")/.."
face=assets/background.bmp
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every entry-2 pixel belongs to a segment, so painting palette entry 2 black
# (its blue, green and red at bytes 62 to 64) lights them all at once, as the
# game's start-up self-test shows them.
cp "$face" "$work/lit.bmp"
printf '\0\0\0' | dd of="$work/lit.bmp" bs=1 seek=62 conv=notrunc status=none

# No time stamps, so an unchanged face renders to unchanged files.
png=(-scale 200% -strip -define png:exclude-chunks=date,time)
mkdir -p docs
convert "$face" "${png[@]}" docs/face-off.png
convert "$work/lit.bmp" "${png[@]}" docs/face-lit.png
