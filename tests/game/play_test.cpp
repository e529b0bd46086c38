// The play handler, driven tick by tick through the frame loop's tick: the
// station rules, the lanes at a step, deaths, cleared levels, the level select.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "display/blink.h"
#include "display/segments.h"
#include "game/attract.h"
#include "game/play.h"
#include "game/state.h"
#include "game/stations.h"
#include "sound/notes.h"
#include "tests/game/driver.h"
#include "tests/support/screen.h"

namespace {

// Levels whose first stations offer the kind under test.
constexpr int32_t PlainLevel = 0;      // "xxxx...........": plain stations, empty lanes
constexpr int32_t WaitLevel = 3;       // "xxxx..s..s..,,s": a wait station at 2
constexpr int32_t CrumbleLevel = 4;    // "xxxx,,s,,s.,s,s": crumbling stations at 0 and 1
constexpr int32_t LaneOneLevel = 5;    // "x0xx...........": lane 1 starts at 0
constexpr int32_t CycleLevel = 20;     // "xxxx0123012301s": phases 0, 25, 50, 75 at 0..3
constexpr int32_t WindowLevel = 30;    // "xx3x@...@...@..": a window station at 0

constexpr Tone StepTone(int32_t n) { return {15 * n + 150, 17 * n + 200, 16000, 4, Square}; }
constexpr Tone TickTone = {750, 750, 16000, 2, Noise};
constexpr Tone CollapseTone = {72, 56, 13000, 5, Noise};
constexpr Tone DeathTone = {800, 150, 20000, 80, Triangle};
const std::vector<Tone> ClearingTune = {
    {100, 800, 20000, 8, Sine},     {100, 800, 20000, 8, Triangle}, {200, 1000, 20000, 8, Square},
    {200, 1000, 20000, 8, Triangle}, {400, 2000, 20000, 12, Square},
};
const std::vector<Tone> SelectJingle = {
    {700, 100, 19000, 6, Square}, {1200, 1200, 19000, 3, Square}, {700, 100, 19000, 6, Square},
    {1200, 1200, 19000, 3, Square}, {700, 100, 19000, 6, Square},
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }

    // Builds the level in tick 1001 and walks the figure onto station `to`,
    // one press every other tick; the arrival tick is then frameCounter.
    static void walkTo(int32_t lev, int32_t lifeCount, int32_t to) {
        setUpLevel(lev, lifeCount, 1001);
        for (int32_t s = -1; s < to; ++s) {
            runTicks(1);
            stepNow();
        }
        ASSERT_EQ(figureStation, to);
        ASSERT_EQ(playPhase, Playing);
    }

    // Steps in the tick whose frameCounter is `frame`.
    static void stepAt(uint32_t frame) {
        runUntilBefore(frame);
        stepNow();
    }
};

struct LeaveCase {
    int32_t level;
    int32_t station;
    uint32_t ticksOn;  // ticks between the arrival and the step
    bool allowed;
};

TEST_F(PlayTest, TimedStationsAllowLeavingOnlyAtTheirTimes) {
    const LeaveCase cases[] = {
        {WaitLevel, 2, 47, false},    // a wait station holds the figure 48 ticks
        {WaitLevel, 2, 48, true},
        {WaitLevel, 2, 200, true},
        {WindowLevel, 0, 23, false},  // a window opens 24 ticks into each 48
        {WindowLevel, 0, 24, true},
        {WindowLevel, 0, 35, true},
        {WindowLevel, 0, 36, false},  // and closes after 35
        {WindowLevel, 0, 47, false},
        {WindowLevel, 0, 72, true},   // and opens again a cycle later
        {WindowLevel, 0, 83, true},
        {WindowLevel, 0, 84, false},
    };
    for (const LeaveCase& c : cases) {
        resetGame();
        walkTo(c.level, 3, c.station);
        const uint32_t arrival = frameCounter;
        stepAt(arrival + c.ticksOn);
        const std::string label = "level " + std::to_string(c.level) + " after " + std::to_string(c.ticksOn);
        if (c.allowed) {
            EXPECT_EQ(playPhase, Playing) << label;
            EXPECT_EQ(figureStation, c.station + 1) << label;
        } else {
            EXPECT_EQ(playPhase, Died) << label;
            EXPECT_EQ(figureStation, c.station) << label;
            EXPECT_TRUE(segmentLit(10 * c.station)) << label << ": the figure has not moved";
        }
    }
}

struct PoseCase {
    uint32_t ticksOn;
    const char* legs;
    bool tick;  // a tick sound was queued in that tick
};

// Runs to the case's tick after the arrival and checks the legs at station s
// and the sounds of that tick (the arrival tick's own step sound aside).
void expectPose(uint32_t arrival, const PoseCase& c, int32_t s) {
    if (c.ticksOn > 0) {
        runUntilBefore(arrival + c.ticksOn);
        clearNotes();
        runTicks(1);
        EXPECT_EQ(queuedTones(), c.tick ? std::vector<Tone>{TickTone} : std::vector<Tone>{})
            << c.ticksOn << " ticks on";
    }
    EXPECT_EQ(litIn(10 * s + 6, 10 * s + 9), c.legs) << c.ticksOn << " ticks on";
    EXPECT_TRUE(segmentLit(10 * s)) << c.ticksOn << " ticks on";
}

TEST_F(PlayTest, OnAWaitStationTheLegsFlipSixTimesWithATickThenTheFigureStandsPlain) {
    const PoseCase cases[] = {
        {0, "26 28", false}, {3, "26 28", false}, {4, "27 29", true},  {11, "27 29", false},
        {12, "26 28", true}, {20, "27 29", true}, {28, "26 28", true}, {36, "27 29", true},
        {44, "26 28", true}, {47, "26 28", false}, {48, "27 28", false}, {60, "27 28", false},
    };
    walkTo(WaitLevel, 3, 2);
    const uint32_t arrival = frameCounter;
    for (const PoseCase& c : cases) expectPose(arrival, c, 2);
}

TEST_F(PlayTest, OnAWindowStationTheFreeLegCyclesAndATickAnnouncesTheOpenWindow) {
    const PoseCase cases[] = {
        {0, "6 7", false},  {11, "6 7", false}, {12, "6 8", false}, {23, "6 8", false}, {24, "6 9", true},
        {35, "6 9", false}, {36, "6 8", false}, {48, "6 7", false}, {72, "6 9", true},
    };
    walkTo(WindowLevel, 3, 0);
    const uint32_t arrival = frameCounter;
    for (const PoseCase& c : cases) expectPose(arrival, c, 0);
}

TEST_F(PlayTest, ACrumblingPlatformSinksUnderAFigureThatStaysTwentyFourTicks) {
    walkTo(CrumbleLevel, 3, 0);
    const uint32_t arrival = frameCounter;
    ASSERT_EQ(blinkList.count, 1);
    EXPECT_EQ(blinkList.entries[0].segment, 4);
    EXPECT_EQ(blinkList.entries[0].period, 6u);
    runUntilBefore(arrival + 24);
    EXPECT_EQ(playPhase, Playing);
    clearNotes();
    runTicks(1);
    EXPECT_EQ(playPhase, Died);
    EXPECT_EQ(stations[0].hidden, 1);
    EXPECT_EQ(litIn(1, 5), "");
    EXPECT_EQ(blinkList.count, 0);
    EXPECT_EQ(queuedTones(), std::vector<Tone>{CollapseTone});
}

TEST_F(PlayTest, ACrumblingPlatformSinksBehindAFigureThatLeavesAndStaysDown) {
    walkTo(CrumbleLevel, 3, 0);
    const uint32_t arrival = frameCounter;
    clearNotes();
    stepAt(arrival + 10);
    EXPECT_EQ(playPhase, Playing);
    EXPECT_EQ(figureStation, 1);
    EXPECT_EQ(queuedTones(), (std::vector<Tone>{CollapseTone, StepTone(1)}));
    EXPECT_EQ(stations[0].hidden, 1);
    EXPECT_EQ(litIn(0, 9), "");
    ASSERT_EQ(blinkList.count, 1);  // only the new station's shell pattern flashes
    EXPECT_EQ(blinkList.entries[0].segment, 14);
    runTicks(10);
    stepNow();  // station 1 crumbles behind too; station 2 waits
    runTicks(200);
    EXPECT_EQ(stations[0].hidden, 1);
    EXPECT_EQ(litIn(0, 19), "");
}

TEST_F(PlayTest, AHiddenCyclingPlatformKillsTheFigureOnItUnlessItStepsAway) {
    // Station 0 (phase 0) is hidden by the tick whose frameCounter ends in 55.
    for (const bool stepAway : {false, true}) {
        resetGame();
        walkTo(CycleLevel, 3, 0);
        runUntilBefore(1056);
        EXPECT_EQ(stations[0].hidden, 1);
        EXPECT_EQ(playPhase, Playing);
        if (stepAway) {
            stepNow();
            EXPECT_EQ(playPhase, Playing);
            EXPECT_EQ(figureStation, 1);
        } else {
            runTicks(1);
            EXPECT_EQ(playPhase, Died);
            EXPECT_EQ(figureStation, 0);
        }
    }
}

TEST_F(PlayTest, AStepFromTheBankOntoAHiddenPlatformIsDrawnAndSoundedThenFatal) {
    setUpLevel(CycleLevel, 3, 1001);
    runUntilBefore(1060);  // station 0 hid at 1055
    clearNotes();
    stepNow();
    EXPECT_EQ(playPhase, Died);
    EXPECT_EQ(figureStation, 0);
    EXPECT_EQ(litIn(0, 9), "0 7 8");
    EXPECT_FALSE(segmentLit(StartMarker));
    EXPECT_EQ(queuedTones(), std::vector<Tone>{StepTone(0)});
}

struct LaneStepCase {
    uint32_t frame;  // tick of the step from station 1
    bool allowed;
};

TEST_F(PlayTest, AStepIsJudgedByTheLanePositionsBeforeThatTicksAdvance) {
    // Lane 1 starts at 0 and crosses the path out of station 1 at position 1; it
    // moves there at 1020 and on to 2 at 1050.
    const LaneStepCase cases[] = {{1019, true}, {1020, true}, {1021, false}, {1049, false}, {1050, false}, {1051, true}};
    for (const LaneStepCase& c : cases) {
        resetGame();
        walkTo(LaneOneLevel, 3, 1);
        stepAt(c.frame);
        EXPECT_EQ(playPhase, c.allowed ? Playing : Died) << "step at " << c.frame;
        EXPECT_EQ(figureStation, c.allowed ? 2 : 1) << "step at " << c.frame;
    }
}

TEST_F(PlayTest, ADeathPausesAHundredTicksThenTheSameLevelIsBuiltAgain) {
    walkTo(CrumbleLevel, 2, 0);
    const uint32_t death = frameCounter + 24;
    runUntilBefore(death);
    runTicks(1);  // T: the platform sinks
    EXPECT_EQ(playPhase, Died);
    EXPECT_EQ(lives, 2);

    clearNotes();
    runTicks(1);  // T+1: the death itself
    EXPECT_EQ(playPhase, Pausing);
    EXPECT_EQ(phaseTimer, 100);
    EXPECT_EQ(lives, 1);
    EXPECT_EQ(queuedTones(), std::vector<Tone>{DeathTone});
    EXPECT_EQ(litIn(0, 9), "0 8 9");  // the dead figure, lit by this tick's blinks
    ASSERT_EQ(blinkList.count, 3);
    EXPECT_EQ(litIn(151, 155), "151 152");  // the markers keep the old count

    runTicks(15);  // T+16: still lit; the first toggle comes 16 ticks after the death
    EXPECT_EQ(litIn(0, 9), "0 8 9");
    runTicks(1);
    EXPECT_EQ(litIn(0, 9), "");
    runTicks(20);
    EXPECT_EQ(litIn(0, 9), "0 8 9");

    runUntilBefore(death + 102);  // T+101: the pause has run down to 0
    EXPECT_EQ(phaseTimer, 0);
    EXPECT_EQ(playPhase, Pausing);
    EXPECT_FALSE(segmentLit(StartMarker));
    runTicks(1);  // T+102: the board again
    EXPECT_EQ(playPhase, Playing);
    EXPECT_EQ(figureStation, -1);
    EXPECT_EQ(level, CrumbleLevel);
    EXPECT_EQ(litIn(0, 9), "1 4");
    EXPECT_TRUE(segmentLit(StartMarker));
    EXPECT_EQ(litIn(151, 155), "151");
    stepNow();  // T+103 plays
    EXPECT_EQ(figureStation, 0);
}

TEST_F(PlayTest, HoldingStepMovesTheFigureOneStationOnly) {
    setUpLevel(PlainLevel, 3, 1001);
    setButton(13, true);
    runTicks(30);
    setButton(13, false);
    EXPECT_EQ(figureStation, 0);
    runTicks(1);
    pressStep();
    EXPECT_EQ(figureStation, 1);
}

TEST_F(PlayTest, PressesAreIgnoredOutsideThePlayingPhase) {
    walkTo(PlainLevel, 2, 3);
    playPhase = Died;  // plain stations and empty lanes give no way to die
    stepAndStartNow();  // the Died tick
    runTicks(1);
    for (int i = 0; i < 40; ++i) {
        stepAndStartNow();
        runTicks(1);
    }
    EXPECT_EQ(playPhase, Pausing);
    EXPECT_EQ(figureStation, 3);
    EXPECT_EQ(level, PlainLevel);
    EXPECT_EQ(levelSelectUsed, 0);
    EXPECT_EQ(litIn(30, 39), "30 31 38 39");  // the dead figure, lit, on its platform
}

TEST_F(PlayTest, ReachingTheGoalClearsTheLevelAndTheNextIsBuiltInTheSeventySixthPausingTick) {
    walkTo(PlainLevel, 3, 10);
    clearNotes();
    queueNote(440, 440, 1000, 50, Sine);  // still sounding when the goal is reached
    queueNote(220, 220, 1000, 50, Sine);
    runTicks(1);
    stepNow();  // G: onto the goal bank
    EXPECT_EQ(playPhase, Cleared);
    EXPECT_EQ(figureStation, GoalStation);
    EXPECT_TRUE(segmentLit(GoalMarker));
    EXPECT_EQ(litIn(100, 109), "101");
    EXPECT_EQ(noteQueue.count, 2);  // no step sound on the goal bank
    const uint32_t goal = frameCounter;

    runTicks(1);  // G+1: the head note gives way to the clearing tune
    std::vector<Tone> expected = {{220, 220, 1000, 50, Sine}};
    expected.insert(expected.end(), ClearingTune.begin(), ClearingTune.end());
    EXPECT_EQ(queuedTones(), expected);
    EXPECT_EQ(playPhase, Pausing);
    EXPECT_EQ(phaseTimer, 75);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(lives, 4);

    runUntilBefore(goal + 77);  // 75 Pausing ticks: the figure still on the goal bank
    EXPECT_TRUE(segmentLit(GoalMarker));
    EXPECT_EQ(litIn(151, 155), "151 152 153");
    runTicks(1);  // the 76th
    EXPECT_EQ(playPhase, Playing);
    EXPECT_FALSE(segmentLit(GoalMarker));
    EXPECT_TRUE(segmentLit(StartMarker));
    EXPECT_EQ(litIn(151, 155), "151 152 153 154");
    EXPECT_EQ(litIn(144, 150), "146 149");  // level 1
    EXPECT_EQ(litIn(0, 109), "1 11 21 24 31 41 51 54 61 71 81 91 94 101");  // "..,..,...,."
}

struct LivesCase {
    int32_t before;
    int32_t after;
};

TEST_F(PlayTest, AClearedLevelGivesALifeUpToFive) {
    const LivesCase cases[] = {{0, 1}, {3, 4}, {4, 5}, {5, 5}};
    for (const LivesCase& c : cases) {
        resetGame();
        walkTo(PlainLevel, c.before, 10);
        runTicks(1);
        stepNow();
        runTicks(1);
        EXPECT_EQ(lives, c.after) << c.before << " lives before";
    }
}

struct NextLevelCase {
    const char* what;
    int32_t cleared;
    int32_t next;
    const char* digits;  // segments 130..150 lit on the next board
};

TEST_F(PlayTest, ClearingALevelBuildsTheNextNumberUpToTheLastWhichIsPlayedAgain) {
    const NextLevelCase cases[] = {
        {"the counter wraps to 000", 999, 1000,
         "130 131 132 134 135 136 137 138 139 141 142 143 144 145 146 148 149 150"},
        {"the next is the last", INT32_MAX - 1, INT32_MAX, "130 131 133 134 135 136 138 139 140 142 144 146 149"},
        {"the last is played again", INT32_MAX, INT32_MAX, "130 131 133 134 135 136 138 139 140 142 144 146 149"},
    };
    // Stations and lane draws of every kind, so that a board from another code shows.
    const std::vector<int> draws = {6, 0, 2, 3, 4, 1, 1, 7, 8, 5, 2, 0, 1, 4, 5, 3, 2};
    for (const NextLevelCase& c : cases) {
        resetGame();
        scriptRandom(draws);
        setUpLevel(c.next, 3, 1001);
        const std::string board = litIn(0, 129);

        resetGame();
        setUpLevel(c.cleared, 3, 1001);
        playPhase = Cleared;  // as if the figure had just reached the goal bank
        scriptRandom(draws);
        runTicks(1 + 76);
        EXPECT_EQ(playPhase, Playing) << c.what;
        EXPECT_EQ(level, c.next) << c.what;
        EXPECT_EQ(litIn(0, 129), board) << c.what << ": the board of level " << c.next;
        EXPECT_EQ(litIn(130, 150), c.digits) << c.what;
    }
}

TEST_F(PlayTest, LosingTheLastLifeLeavesTheBoardFlashingUntilAttractModeClearsIt) {
    walkTo(CrumbleLevel, 0, 0);
    const uint32_t death = frameCounter + 24;
    runUntilBefore(death + 2);  // T and T+1
    EXPECT_EQ(lives, -1);
    EXPECT_EQ(playPhase, GameOver);
    EXPECT_EQ(phaseTimer, 100);
    runUntilBefore(death + 103);  // through T+102
    EXPECT_EQ(currentHandler, enterAttract);
    EXPECT_EQ(playPhase, GameOver);
    EXPECT_EQ(blinkList.count, 3);  // no set-up ran: the dead figure still flashes
    EXPECT_EQ(litIn(1, 5), "");
    EXPECT_EQ(litIn(10, 19), "11 14");
    const std::string digits = litIn(130, 155);
    runTicks(1);  // T+103: attract mode
    EXPECT_EQ(currentHandler, attractTick);
    EXPECT_EQ(litIn(0, 129), "110");
    EXPECT_EQ(blinkList.count, 0);
    EXPECT_EQ(litIn(130, 155), digits);
}

struct SelectCase {
    const char* what;
    int32_t level;
    int32_t station;  // where the figure stands when start is pressed
    bool withStep;    // step pressed in the same tick: the select applies to the new station
    int32_t levelAfter;
};

TEST_F(PlayTest, TheLevelSelectJumpsFromLevelZeroOnlyAndOnlyFromAStation) {
    const SelectCase cases[] = {
        {"on the start bank", 0, -1, false, 0},
        {"on station 4", 0, 4, false, 49},
        {"on station 10", 0, 10, false, 109},
        {"stepping off the bank", 0, -1, true, 9},
        {"stepping onto station 6", 0, 5, true, 69},
        {"on level 1", 1, 0, false, 1},
    };
    for (const SelectCase& c : cases) {
        resetGame();
        if (c.station >= 0) {
            walkTo(c.level, 3, c.station);
        } else {
            setUpLevel(c.level, 3, 1001);
        }
        runTicks(1);
        if (c.withStep) {
            stepAndStartNow();
        } else {
            pressStart();
        }
        EXPECT_EQ(level, c.levelAfter) << c.what;
        EXPECT_EQ(levelSelectUsed, c.levelAfter != c.level ? 1 : 0) << c.what;
        EXPECT_EQ(playPhase, Playing) << c.what;
    }
}

TEST_F(PlayTest, TheLevelSelectFlashesTheOutlineAndTheGameGoesOnAtLevelFifty) {
    walkTo(PlainLevel, 3, 4);
    runTicks(1);
    setButton(8, true);
    runTicks(1);  // the select tick
    setButton(8, false);
    const uint32_t select = frameCounter;
    EXPECT_EQ(level, 49);
    EXPECT_EQ(levelSelectUsed, 1);
    EXPECT_EQ(queuedTones(), SelectJingle);  // the step sounds before it are gone
    ASSERT_EQ(blinkList.count, 1);
    EXPECT_EQ(blinkList.entries[0].segment, 41);
    EXPECT_EQ(blinkList.entries[0].period, 10u);
    EXPECT_FALSE(segmentLit(41));  // toggled off at once, on again 6 ticks later
    runUntilBefore(select + 6);
    EXPECT_FALSE(segmentLit(41));
    runTicks(1);
    EXPECT_TRUE(segmentLit(41));
    // The counter still shows 000 until the next board.
    EXPECT_EQ(litIn(130, 150), "130 131 132 134 135 136 137 138 139 141 142 143 144 145 146 148 149 150");

    for (int32_t s = 4; s < 10; ++s) pressStep();
    stepNow();  // onto the goal bank
    EXPECT_EQ(playPhase, Cleared);
    runTicks(1 + 76);  // Cleared, then the pause
    EXPECT_EQ(playPhase, Playing);
    EXPECT_EQ(level, 50);
    EXPECT_EQ(lives, 4);
    EXPECT_EQ(litIn(130, 136), "130 131 134 135 136");     // 0 without its upper-right bar
    EXPECT_EQ(litIn(137, 143), "137 138 140 142 143");     // 5
    EXPECT_EQ(litIn(144, 150), "144 145 146 148 149 150");  // 0
    // Level 50, ".21..21.21.": six cycling platforms, fins lit by the set-up tick's blinks.
    EXPECT_EQ(litIn(0, 109), "1 11 12 13 21 22 23 31 41 51 52 53 61 62 63 71 81 82 83 91 92 93 101");
    EXPECT_EQ(blinkList.count, 12);
}

TEST_F(PlayTest, DyingAfterTheLevelSelectRebuildsItsBoardAtTheLastLevelOfTheTen) {
    walkTo(PlainLevel, 3, 4);
    runTicks(1);
    pressStart();
    playPhase = Died;  // the plain board of level 0 gives no way to die
    runTicks(1 + 101);
    EXPECT_EQ(playPhase, Playing);
    EXPECT_EQ(level, 49);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(litIn(130, 150), "130 131 134 135 136 138 139 140 142 144 145 146 147 149");  // 0 4 9, no 132
    EXPECT_TRUE(segmentLit(StartMarker));
}

}  // namespace
