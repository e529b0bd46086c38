// Station platforms, the figure and the cycling rhythm. Main thread only.
#include "game/stations.h"

#include "display/blink.h"
#include "display/segments.h"
#include "run/run.h"

// Turns the station records into lit segments and keeps each platform's hidden flag in step with
// the display. Level set-up and the rules of play flip platforms through toggleStation, while
// cyclePlatforms does so by the clock. The figure is drawn and erased separately, and its arrival
// pose depends on the station's kind.
Station stations[StationCount];

namespace {

constexpr uint32_t FinBlinkPeriod = 5;
constexpr uint32_t CycleTicks = 100;
constexpr uint32_t ShownTicks = 55;

}  // namespace

void toggleStation(int32_t s) {
    Station& station = stations[s];
    const int32_t base = 10 * s;
    if (station.hidden) {
        station.hidden = 0;
        segmentOn(base + Outline);
        if (station.crumbleStation) segmentOn(base + Shell);
        if (station.waitStation) segmentOn(base + Feet);
        if (station.cycleStation) {
            blinkAdd(base + LeftFin, FinBlinkPeriod);
            blinkAdd(base + RightFin, FinBlinkPeriod);
        }
        if (station.windowStation) {
            segmentOn(base + LeftFin);
            segmentOn(base + RightFin);
        }
    } else {
        segmentOff(base + Outline);
        // The blink service must not light a fin of a hidden platform again.
        blinkRemove(base + LeftFin);
        blinkRemove(base + RightFin);
        segmentOff(base + LeftFin);
        segmentOff(base + RightFin);
        segmentOff(base + Shell);
        segmentOff(base + Feet);
        station.hidden = 1;
    }
}

void drawFigure(int32_t s) {
    // Station 11 has no record, so returning here keeps the lookup below inside the array.
    if (s == GoalStation) {
        segmentOn(GoalMarker);
        return;
    }
    const int32_t base = 10 * s;
    const Station& station = stations[s];
    segmentOn(base + Body);
    if (station.windowStation) {
        segmentOn(base + OuterLeg);
    } else if (station.waitStation) {
        // animateWait toggles all four legs, so its flips between two poses rely on exactly this
        // pair being lit first.
        segmentOn(base + OuterLeg);
        segmentOn(base + OtherInnerLeg);
    } else {
        segmentOn(base + InnerLeg);
        segmentOn(base + OtherInnerLeg);
    }
}

void eraseFigure(int32_t s) {
    if (s == -1) {
        segmentOff(StartMarker);
        return;
    }
    const int32_t base = 10 * s;
    segmentOff(base + Body);
    // The standing animations may have lit any leg, whatever the kind.
    segmentOff(base + OuterLeg);
    segmentOff(base + InnerLeg);
    segmentOff(base + OtherInnerLeg);
    segmentOff(base + OtherOuterLeg);
}

void cyclePlatforms() {
    const uint32_t moment = frameCounter % CycleTicks;
    for (int32_t s = 0; s < StationCount; ++s) {
        Station& station = stations[s];
        if (!station.cycleStation) continue;
        // Set-up shows every platform whatever its phase, so testing hidden keeps a show moment
        // from darkening one already up. With a timer of 60 the platform appears at 60 and hides
        // at (60 + 55) % 100 = 15.
        if (station.hidden && moment == station.timer) toggleStation(s);
        if (!station.hidden && moment == (station.timer + ShownTicks) % CycleTicks) toggleStation(s);
    }
}
