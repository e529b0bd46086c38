#!/usr/bin/env bash
# Remakes the game's icon from the face: station 0's man standing on his
# creature, lit as the game lights them (each segment flood filled black from
# its seed), cropped to a 64-pixel square around them and doubled without
# smoothing to 128x128.
# Needs ImageMagick. Run by hand after the face or its seeds change, look at the
# result, and commit the PNG.
set -euo pipefail
cd "$(dirname "$0")/.."

# Station 0's ten seeds are the first ten rows of SegmentTable: "x,y" each.
mapfile -t seeds < <(grep -oE '\{ *[0-9]+, *[0-9]+, *0\}' display/segments.cpp | head -10 | tr -d '{} ' |
    cut -d, -f1,2)
[[ ${#seeds[@]} -eq 10 ]] || { echo "make_icon.sh: cannot read station 0's seeds" >&2; exit 1; }

# Members 6 and 9 are the outer legs, dark in the standing pose.
draw=()
for member in 0 1 2 3 4 5 7 8; do draw+=(-draw "color ${seeds[$member]} floodfill"); done

# The square is centred on the seeds' bounding box and kept inside the face.
read -r left top < <(printf '%s\n' "${seeds[@]}" | awk -F, '
    NR == 1 { x0 = x1 = $1; y0 = y1 = $2 }
    { if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1; if ($2 < y0) y0 = $2; if ($2 > y1) y1 = $2 }
    END {
        x = int((x0 + x1) / 2) - 32; y = int((y0 + y1) / 2) - 32
        if (x < 0) x = 0; if (y < 0) y = 0; if (x > 256) x = 256; if (y > 176) y = 176
        print x, y
    }')

convert assets/background.bmp -fill black "${draw[@]}" -crop "64x64+$left+$top" +repage \
    -filter point -resize 128x128 -strip png:dist/org.riverstep.Riverstep.png
echo "dist/org.riverstep.Riverstep.png: station 0 from ($left, $top)"
