// Level set-up. Main thread only, inside a state handler's tick; the blink
// service of the same tick runs after it.
#include "game/setup.h"

#include <cstring>

#include "display/blink.h"
#include "display/digits.h"
#include "display/segments.h"
#include "game/lanes.h"
#include "game/levels.h"
#include "game/state.h"
#include "game/stations.h"

namespace {

constexpr int32_t FirstLifeMarker = 151;  // the rightmost; markers fill leftwards
constexpr int32_t LevelSelectMark = HundredsDigit + 2;  // upper-right bar of the hundreds

}  // namespace

void setupLevel() {
    memset(stations, 0, sizeof stations);
    blinkClear();
    allSegmentsOff();
    segmentOn(StartMarker);
    drawDigit(UnitsDigit, static_cast<uint32_t>(level % 10));
    drawDigit(TensDigit, static_cast<uint32_t>((level / 10) % 10));
    drawDigit(HundredsDigit, static_cast<uint32_t>((level / 100) % 10));
    for (int32_t i = 0; i < lives; ++i) segmentOn(FirstLifeMarker + i);
    // Once a game has jumped ahead, its counter says so on every board.
    if (levelSelectUsed) segmentOff(LevelSelectMark);
    parseLevelCode(levelCodeFor(level));
    for (int32_t s = 0; s < StationCount; ++s) {
        stations[s].hidden = 1;
        toggleStation(s);
    }
    drawLanes();
    figureStation = -1;
    playPhase = Playing;
}
