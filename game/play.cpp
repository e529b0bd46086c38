// The play handler and its phases, with the rules of the station kinds.
// State handler, main thread only, between the input update and the blink
// service of each tick.
#include "game/play.h"

#include "display/blink.h"
#include "display/segments.h"
#include "game/attract.h"
#include "game/lanes.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/stations.h"
#include "input/input.h"
#include "run/run.h"
#include "sound/notes.h"

namespace {

// Timings in ticks.
constexpr uint32_t WaitTicks = 48;           // minimum stay on a wait station
constexpr uint32_t WindowCycle = 48;         // a window station's cycle...
constexpr uint32_t WindowOpens = 24;         // ...in which leaving is allowed
constexpr uint32_t WindowCloses = 35;        // from 24 to 35 ticks in
constexpr uint32_t CrumbleTicks = 24;        // a crumbling platform sinks after this
constexpr uint32_t ShellBlinkPeriod = 6;
constexpr uint32_t LevelSelectBlinkPeriod = 10;
constexpr uint32_t DeadBlinkPeriod = 20;
constexpr int32_t ClearedPause = 75;
constexpr int32_t DeathPause = 100;
constexpr int32_t MostLives = 5;
constexpr int32_t LastLevel = INT32_MAX;

void tickSound() { queueNote(750, 750, 16000, 2, Noise); }
void collapseSound() { queueNote(72, 56, 13000, 5, Noise); }

// Ticks since the figure arrived at a timed station; unsigned, like the clock.
uint32_t ticksOn(const Station& station) { return frameCounter - station.timer; }

void collapse(int32_t s) {
    // The shell's blink goes first, so the service cannot light it on a sunk platform.
    blinkRemove(10 * s + Shell);
    toggleStation(s);
    collapseSound();
}

// Whether leaving station s (0..10) now is fatal. A crumbling platform sinks
// behind the figure whatever the outcome.
bool leavingIsFatal(int32_t s) {
    Station& station = stations[s];
    const uint32_t d = ticksOn(station);
    if (station.crumbleStation) collapse(s);
    if (station.waitStation && d < WaitTicks) return true;
    if (station.windowStation && (d % WindowCycle < WindowOpens || d % WindowCycle > WindowCloses)) return true;
    return laneAtCrossing(s);
}

void arrive(int32_t n) {
    Station& station = stations[n];
    if (station.crumbleStation) {
        blinkAdd(10 * n + Shell, ShellBlinkPeriod);
        station.timer = frameCounter;
    } else if (station.waitStation || station.windowStation) {
        station.timer = frameCounter;
    }
}

// The step of a Playing tick; false when it ended the tick.
bool step() {
    const int32_t s = figureStation;
    if (s >= 0 && leavingIsFatal(s)) {
        playPhase = Died;
        return false;
    }
    eraseFigure(s);
    figureStation = s + 1;
    drawFigure(figureStation);
    if (figureStation > 10) {
        playPhase = Cleared;
        return false;
    }
    const int32_t n = figureStation;
    queueNote(15 * n + 150, 17 * n + 200, 16000, 4, Square);
    arrive(n);
    return true;
}

// Leg +6 stays lit; the other leg runs +7, +8, +9, +8 for 12 ticks each, and
// +9, announced by a tick, is the time to leave.
void animateWindow(int32_t s, uint32_t d) {
    const int32_t base = 10 * s;
    const uint32_t w = d % WindowCycle;
    if (w % 12 == 0) {
        segmentOff(base + InnerLeg);
        segmentOff(base + OtherInnerLeg);
        segmentOff(base + OtherOuterLeg);
    }
    if (w == 0) segmentOn(base + InnerLeg);
    if (w == 12 || w == 36) segmentOn(base + OtherInnerLeg);
    if (w == WindowOpens) {
        tickSound();
        segmentOn(base + OtherOuterLeg);
    }
}

// The legs flip between (+6, +8) and (+7, +9) six times with a tick, then the
// figure stands plain: leaving is allowed from then on.
void animateWait(int32_t s, uint32_t d) {
    const int32_t base = 10 * s;
    if (d == WaitTicks) {
        segmentOff(base + OuterLeg);
        segmentOn(base + InnerLeg);
        segmentOn(base + OtherInnerLeg);
        segmentOff(base + OtherOuterLeg);
    } else if (d < WaitTicks && d % 8 == 4) {
        segmentToggle(base + OuterLeg);
        segmentToggle(base + InnerLeg);
        segmentToggle(base + OtherInnerLeg);
        segmentToggle(base + OtherOuterLeg);
        tickSound();
    }
}

// Level 0 only: jumps to the last level of the figure's ten; clearing this board
// then continues at 10 x (s + 1).
void selectLevel(int32_t s) {
    blinkAdd(10 * s + Outline, LevelSelectBlinkPeriod);
    level = 10 * s + 9;
    levelSelectUsed = 1;
    clearNotes();
    queueNote(700, 100, 19000, 6, Square);
    queueNote(1200, 1200, 19000, 3, Square);
    queueNote(700, 100, 19000, 6, Square);
    queueNote(1200, 1200, 19000, 3, Square);
    queueNote(700, 100, 19000, 6, Square);
}

// The rules of the figure's station while it stands there; false when the
// figure died.
bool stand() {
    const int32_t s = figureStation;
    Station& station = stations[s];
    const uint32_t d = ticksOn(station);
    if (station.crumbleStation && d >= CrumbleTicks) collapse(s);
    if (station.windowStation) animateWindow(s, d);
    if (station.hidden) {
        playPhase = Died;
        return false;
    }
    if (station.waitStation) animateWait(s, d);
    if (level == 0 && app->input->query(Pressed, ActionStart)) selectLevel(s);
    return true;
}

void playing() {
    if (app->input->query(Pressed, ActionStep) && !step()) return;
    if (figureStation >= 0 && figureStation <= 10 && !stand()) return;
    advanceLanes();
    cyclePlatforms();
}

void cleared() {
    // The step onto the goal bank queued nothing, so this cuts the sound before it.
    dropNote();
    queueNote(100, 800, 20000, 8, Sine);
    queueNote(100, 800, 20000, 8, Triangle);
    queueNote(200, 1000, 20000, 8, Square);
    queueNote(200, 1000, 20000, 8, Triangle);
    queueNote(400, 2000, 20000, 12, Square);
    // The number stops at the largest an int32_t holds, and that level is then
    // played again and again on a freshly generated board each time: a player
    // that far on expects boards no easier than the last, which wrapping back to
    // the first generated level would give, and the counter stays where he got to.
    if (level < LastLevel) ++level;
    if (lives < MostLives) ++lives;
    phaseTimer = ClearedPause;
    playPhase = Pausing;
}

void died() {
    const int32_t base = 10 * figureStation;
    segmentOff(base + Body);
    segmentOff(base + OuterLeg);
    segmentOff(base + InnerLeg);
    segmentOff(base + OtherInnerLeg);
    segmentOff(base + OtherOuterLeg);
    // Added together, so the three flash in step; this tick's service lights them.
    blinkAdd(base + Body, DeadBlinkPeriod);
    blinkAdd(base + OtherInnerLeg, DeadBlinkPeriod);
    blinkAdd(base + OtherOuterLeg, DeadBlinkPeriod);
    queueNote(800, 150, 20000, 80, Triangle);
    phaseTimer = DeathPause;
    --lives;
    // The life markers keep the old count until the next board.
    playPhase = lives < 0 ? GameOver : Pausing;
}

void pausing() {
    if (--phaseTimer == -1) setupLevel();
}

void gameOver() {
    // The lost board stays, its figure flashing, until attract mode clears it.
    if (--phaseTimer == -1) currentHandler = enterAttract;
}

}  // namespace

void playTick() {
    switch (playPhase) {
        case Playing: playing(); break;
        case Cleared: cleared(); break;
        case Died: died(); break;
        case Pausing: pausing(); break;
        case GameOver: gameOver(); break;
        default: break;
    }
}
