// Attract mode and the start of a new game. State handlers, main thread only.
#include "game/attract.h"

#include "display/blink.h"
#include "display/segments.h"
#include "game/lanes.h"
#include "game/play.h"
#include "game/random.h"
#include "game/setup.h"
#include "game/state.h"
#include "input/input.h"
#include "run/run.h"
#include "sound/notes.h"

namespace {

constexpr int32_t LastBoardSegment = 129;  // stations, bank markers and lanes
constexpr int32_t StartingLives = 3;

}  // namespace

void enterAttract() {
    for (int32_t i = 0; i <= LastBoardSegment; ++i) segmentOff(i);
    blinkClear();
    segmentOn(StartMarker);
    // Not drawn here: each object first shows up at the next advance.
    for (int32_t lane = 0; lane < LaneCount; ++lane) lanePosition[lane] = gameRandom() % LanePositions;
    currentHandler = attractTick;
}

void attractTick() {
    advanceLanes();
    if (!app->input->query(Pressed, ActionStart)) return;
    queueNote(256, 64, 20000, 20, Sine);
    queueNote(300, 3000, 20000, 30, Sine);
    lives = StartingLives;
    levelSelectUsed = 0;
    level = 0;
    setupLevel();
    currentHandler = playTick;
}
