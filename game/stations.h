// The eleven stations between the banks: their records, showing and hiding
// their platforms, the figure on them and the rhythm of cycling platforms.
// Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t StationCount = 11;
constexpr int32_t GoalStation = 11;  // figureStation once the goal bank is reached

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
