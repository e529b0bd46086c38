// The eleven stations between the banks: their records, showing and hiding
// their platforms, the figure on them and the rhythm of cycling platforms.
// Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t StationCount = 11;
constexpr int32_t GoalStation = 11;  // figureStation once the goal bank is reached

// The ten segments of station s are 10 x s + member.
constexpr int32_t Body = 0;           // the figure's head and body
constexpr int32_t Outline = 1;        // platform outline
constexpr int32_t LeftFin = 2;        // the platform's fins
constexpr int32_t RightFin = 3;
constexpr int32_t Shell = 4;          // shell pattern (crumbling)
constexpr int32_t Feet = 5;           // feet and tail (wait)
constexpr int32_t OuterLeg = 6;       // the figure's legs, one side to the other;
constexpr int32_t InnerLeg = 7;       // the same member is the same leg shape on
constexpr int32_t OtherInnerLeg = 8;  // mirrored stations too
constexpr int32_t OtherOuterLeg = 9;

// One station; the level code gives it at most one kind.
struct Station {
    uint8_t waitStation;     // "s": the figure must stay 48 ticks
    uint8_t crumbleStation;  // ",": sinks 24 ticks after arrival, or behind the figure
    uint8_t cycleStation;    // "0".."3": shown 55 ticks, hidden 45, in a cycle of 100
    uint8_t windowStation;   // "@": leaving allowed 24..35 ticks into each 48
    uint8_t hidden;          // the platform is not shown; standing on it is fatal
    uint32_t timer;          // cycling: its phase; crumbling, wait, window: frameCounter at arrival
};

// Per level: zeroed and filled by setupLevel, then changed by playTick.
extern Station stations[StationCount];

// Setup and play: shows the platform of station s (0..10) with its kind's
// segments when hidden, hides it otherwise. Never touches the figure's segments
// nor the shell-pattern blink; removes the fin blinks before darkening the fins.
void toggleStation(int32_t s);
// Play, after figureStation has become s (0..11): lights the figure in its
// arrival pose at station s, or the goal marker alone for 11.
void drawFigure(int32_t s);
// Play, before the figure moves: puts out the figure at station s (0..10, all
// four legs), or the start marker alone for -1.
void eraseFigure(int32_t s);
// Play, once per Playing tick after the lanes: shows and hides the cycling
// platforms at their moments of the global frameCounter mod 100.
void cyclePlatforms();
