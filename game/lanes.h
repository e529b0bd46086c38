// The four lanes of drifting objects and the places where they cross the
// figure's path. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t LaneCount = 4;
constexpr int32_t LanePositions = 6;  // 0..5; the last ones of a lane are off the picture

// Per level (and in attract mode): the position 0..5 of each lane's object, or
// -1 for a lane empty all level. Set by parseLevelCode and enterAttract, moved
// only by advanceLanes.
extern int32_t lanePosition[LaneCount];
// First segment of each lane; the object at position p is laneBase[lane] + p.
extern const int32_t laneBase[LaneCount];

// Whether position p of a lane is on the picture: 0..3 on every lane, 4 too on
// lanes 1 and 2.
bool laneVisible(int32_t lane, int32_t p);
// Attract and play, every tick: on a multiple of 30 ticks every object moves one
// position on (5 wraps to 0), its segments following the visibility rule.
void advanceLanes();
// Level set-up, after parsing, on a dark board: lights every visible object.
void drawLanes();
// Play, before the figure moves and before this tick's advance: whether leaving
// station s (-1..10) crosses a lane whose object sits on the crossing.
bool laneAtCrossing(int32_t s);
