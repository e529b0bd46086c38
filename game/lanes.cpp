// Lane objects and the crossing table. Main thread only.
#include "game/lanes.h"

#include "display/segments.h"
#include "game/stations.h"
#include "run/run.h"

int32_t lanePosition[LaneCount] = {-1, -1, -1, -1};
const int32_t laneBase[LaneCount] = {112, 116, 121, 126};

namespace {

constexpr uint32_t AdvanceTicks = 30;

// The lane crossed by the path out of each station and the position at which
// its object blocks it; lane -1 where the path crosses none.
struct Crossing {
    int32_t lane;
    int32_t position;
};
constexpr Crossing CrossingTable[1 + StationCount] = {
    {-1, 0},  // leaving the start bank
    {0, 1},   // station 0
    {1, 1},   // station 1
    {2, 1},   // station 2
    {-1, 0},  // station 3
    {3, 1},   // station 4
    {2, 2},   // station 5
    {1, 2},   // station 6
    {-1, 0},  // station 7
    {2, 3},   // station 8
    {3, 2},   // station 9
    {-1, 0},  // station 10, onto the goal bank
};

}  // namespace

bool laneVisible(int32_t lane, int32_t p) { return (p >= 0 && p <= 3) || (p == 4 && (lane == 1 || lane == 2)); }

void advanceLanes() {
    if (frameCounter % AdvanceTicks != 0) return;
    for (int32_t lane = 0; lane < LaneCount; ++lane) {
        int32_t p = lanePosition[lane];
        if (p == -1) continue;
        if (laneVisible(lane, p)) segmentOff(laneBase[lane] + p);
        p = p + 1 < LanePositions ? p + 1 : 0;
        lanePosition[lane] = p;
        if (laneVisible(lane, p)) segmentOn(laneBase[lane] + p);
    }
}

void drawLanes() {
    for (int32_t lane = 0; lane < LaneCount; ++lane) {
        const int32_t p = lanePosition[lane];
        if (p >= 0 && laneVisible(lane, p)) segmentOn(laneBase[lane] + p);
    }
}

bool laneAtCrossing(int32_t s) {
    const Crossing& crossing = CrossingTable[s + 1];
    return crossing.lane >= 0 && lanePosition[crossing.lane] == crossing.position;
}
