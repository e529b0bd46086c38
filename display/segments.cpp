// The segment table and the on, off and toggle operations built on the flood fill.
// Main thread only.
#include "display/segments.h"

#include <cstdio>
#include <cstdlib>

#include "display/picture.h"
#include "machine/screen.h"

// Stations: member k of station s is segment 10*s + k, seeded at the station's
// base point (member 0) plus the member's offset. Stations 4, 5 and 6 face the
// other way, so their legs run from the other side: the same member number
// always names the same leg shape.
// clang-format off
SegmentSeed SegmentTable[SegmentCount] = {
    // station 0: body, outline, fins, shell, feet, legs 6..9
    { 54,  45, 0}, { 54,  77, 0}, { 46,  80, 0}, { 63,  80, 0}, { 54,  82, 0},
    { 54,  90, 0}, { 48,  66, 0}, { 53,  67, 0}, { 57,  67, 0}, { 62,  66, 0},
    // station 1: body, outline, fins, shell, feet, legs 6..9
    {117,  45, 0}, {117,  77, 0}, {109,  80, 0}, {126,  80, 0}, {117,  82, 0},
    {117,  90, 0}, {111,  66, 0}, {116,  67, 0}, {120,  67, 0}, {125,  66, 0},
    // station 2: body, outline, fins, shell, feet, legs 6..9
    {180,  45, 0}, {180,  77, 0}, {172,  80, 0}, {189,  80, 0}, {180,  82, 0},
    {180,  90, 0}, {174,  66, 0}, {179,  67, 0}, {183,  67, 0}, {188,  66, 0},
    // station 3: body, outline, fins, shell, feet, legs 6..9
    {243,  45, 0}, {243,  77, 0}, {235,  80, 0}, {252,  80, 0}, {243,  82, 0},
    {243,  90, 0}, {237,  66, 0}, {242,  67, 0}, {246,  67, 0}, {251,  66, 0},
    // station 4 (mirrored): body, outline, fins, shell, feet, legs 6..9
    {274,  82, 0}, {274, 114, 0}, {266, 117, 0}, {283, 117, 0}, {274, 119, 0},
    {274, 127, 0}, {282, 103, 0}, {277, 104, 0}, {273, 104, 0}, {268, 103, 0},
    // station 5 (mirrored): body, outline, fins, shell, feet, legs 6..9
    {211,  94, 0}, {211, 126, 0}, {203, 129, 0}, {220, 129, 0}, {211, 131, 0},
    {211, 139, 0}, {219, 115, 0}, {214, 116, 0}, {210, 116, 0}, {205, 115, 0},
    // station 6 (mirrored): body, outline, fins, shell, feet, legs 6..9
    {148,  94, 0}, {148, 126, 0}, {140, 129, 0}, {157, 129, 0}, {148, 131, 0},
    {148, 139, 0}, {156, 115, 0}, {151, 116, 0}, {147, 116, 0}, {142, 115, 0},
    // station 7: body, outline, fins, shell, feet, legs 6..9
    { 85,  94, 0}, { 85, 126, 0}, { 77, 129, 0}, { 94, 129, 0}, { 85, 131, 0},
    { 85, 139, 0}, { 79, 115, 0}, { 84, 116, 0}, { 88, 116, 0}, { 93, 115, 0},
    // station 8: body, outline, fins, shell, feet, legs 6..9
    {116, 142, 0}, {116, 174, 0}, {108, 177, 0}, {125, 177, 0}, {116, 179, 0},
    {116, 187, 0}, {110, 163, 0}, {115, 164, 0}, {119, 164, 0}, {124, 163, 0},
    // station 9: body, outline, fins, shell, feet, legs 6..9
    {179, 142, 0}, {179, 174, 0}, {171, 177, 0}, {188, 177, 0}, {179, 179, 0},
    {179, 187, 0}, {173, 163, 0}, {178, 164, 0}, {182, 164, 0}, {187, 163, 0},
    // station 10: body, outline, fins, shell, feet, legs 6..9
    {242, 154, 0}, {242, 186, 0}, {234, 189, 0}, {251, 189, 0}, {242, 191, 0},
    {242, 199, 0}, {236, 175, 0}, {241, 176, 0}, {245, 176, 0}, {250, 175, 0},
    // start and goal markers
    { 14,  28, 0}, {292, 160, 0},
    // lane 0, positions 0..3: rings
    {114,   7, 0}, { 83,  56, 0}, { 51, 104, 0}, { 19, 153, 0},
    // lane 1, positions 0..4: birds
    {177,  12, 0}, {145,  61, 0}, {113, 109, 0}, { 81, 158, 0}, { 49, 207, 0},
    // lane 2, positions 0..4: logs
    {241,  20, 0}, {209,  69, 0}, {177, 117, 0}, {145, 166, 0}, {113, 215, 0},
    // lane 3, positions 0..3: ball-shaped creatures
    {260,  67, 0}, {228, 127, 0}, {196, 176, 0}, {164, 225, 0},
    // hundreds, tens and units digits, bars: top, upper left, upper right,
    // middle, lower left, lower right, bottom
    {287, 202, 0}, {285, 204, 0}, {293, 204, 0}, {287, 210, 0}, {285, 212, 0}, {293, 212, 0}, {287, 219, 0},
    {299, 202, 0}, {297, 204, 0}, {305, 204, 0}, {299, 210, 0}, {297, 212, 0}, {305, 212, 0}, {299, 219, 0},
    {311, 202, 0}, {309, 204, 0}, {317, 204, 0}, {311, 210, 0}, {309, 212, 0}, {317, 212, 0}, {311, 219, 0},
    // life markers, from the rightmost leftward
    {312, 223, 0}, {302, 223, 0}, {292, 223, 0}, {282, 223, 0}, {272, 223, 0},
};
// clang-format on

void segmentOn(int32_t i) { floodFill(SegmentTable[i].x, SegmentTable[i].y, 0); }

void segmentOff(int32_t i) { floodFill(SegmentTable[i].x, SegmentTable[i].y, SegmentTable[i].colour); }

void segmentToggle(int32_t i) {
    const SegmentSeed& seed = SegmentTable[i];
    floodFill(seed.x, seed.y, readPixel(seed.x, seed.y) != 0 ? 0 : seed.colour);
}

void allSegmentsOff() {
    for (int32_t i = 0; i < SegmentCount; ++i) segmentOff(i);
}

void selfTest() {
    // Each segment is lit before the next one's colour is read, so a seed lying in
    // an earlier segment's region already reads 0 and the later index is reported.
    for (int32_t i = 0; i < SegmentCount; ++i) {
        const uint16_t colour = readPixel(SegmentTable[i].x, SegmentTable[i].y);
        SegmentTable[i].colour = colour;
        if (colour == 0) {
            fprintf(stderr, "Node %d has discovered a leak\n", i);
            exit(1);
        }
        segmentOn(i);
    }
    screenPresent();
    screenHold(1000);
    allSegmentsOff();
}
