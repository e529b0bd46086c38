// Segments: the 156 drawings of the face that can light up, switched by flood fill.
// Main thread only. A segment is lit exactly when the pixel at its seed reads 0;
// no other record of its state exists.
#pragma once
#include <cstdint>

struct SegmentSeed {
    int32_t x;        // seed column, 0..319
    int32_t y;        // seed row, 0..239
    uint32_t colour;  // off colour, recorded by selfTest from the painted picture
};

constexpr int32_t SegmentCount = 156;
constexpr int32_t StartMarker = 110;  // the man on the start bank
constexpr int32_t GoalMarker = 111;   // the man on the goal bank

// Seeds in segment order: stations 0..10 (ten members each), the bank markers,
// the lane objects, the three digits and the life markers.
extern SegmentSeed SegmentTable[SegmentCount];

// Lights segment i. Lighting a lit segment paints nothing.
void segmentOn(int32_t i);
// Puts segment i out with its recorded colour. Putting out an unlit one paints nothing.
void segmentOff(int32_t i);
// Lights segment i when it is out, puts it out when it is lit.
void segmentToggle(int32_t i);
// Puts out every segment, 0 to 155 in order.
void allSegmentsOff();
// Start-up only, after loadBackground: records each segment's colour, shows all
// segments lit for one second and puts them out. A seed that already reads 0
// (two drawings run together) ends the program with status 1.
void selfTest();
