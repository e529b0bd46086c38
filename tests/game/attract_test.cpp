// Attract mode and a whole game from power-on, replayed tick by tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "display/blink.h"
#include "display/segments.h"
#include "game/attract.h"
#include "game/lanes.h"
#include "game/play.h"
#include "game/random.h"
#include "game/state.h"
#include "game/stations.h"
#include "sound/notes.h"
#include "tests/game/driver.h"
#include "tests/support/screen.h"

namespace {

const std::vector<Tone> StartJingle = {{256, 64, 20000, 20, Sine}, {300, 3000, 20000, 30, Sine}};
const char* const LevelZeroBoard = "1 11 21 31 41 51 61 71 81 91 101 110";  // outlines and the start marker
const char* const DigitsZero = "130 131 132 134 135 136 137 138 139 141 142 143 144 145 146 148 149 150";

class AttractTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
    void TearDown() override { gameRandom = rand; }

    // Power-on as the frame loop starts: enterAttract first, the counter at 0.
    static void powerOn() {
        currentHandler = enterAttract;
        frameCounter = 0;
    }
};

TEST_F(AttractTest, EnteringClearsTheRiverButNotTheCounterAndGivesEveryLaneARandomObject) {
    for (int32_t i = 0; i < SegmentCount; ++i) segmentOn(i);
    blinkAdd(5, 20);
    scriptRandom({17, 3, 6, 11});
    currentHandler = enterAttract;
    frameCounter = 500;
    runTicks(1);
    EXPECT_EQ(litIn(0, 129), "110");
    EXPECT_EQ(segmentStates().substr(130), std::string(26, '1'));  // digits and life markers stay
    EXPECT_EQ(blinkList.count, 0);
    EXPECT_EQ(std::vector<int32_t>(lanePosition, lanePosition + 4), (std::vector<int32_t>{5, 3, 0, 5}));
    EXPECT_EQ(currentHandler, attractTick);
}

struct FirstAdvanceCase {
    std::vector<int> draws;  // the random positions of lanes 0..3
    const char* firstLit;    // lane segments lit after each of the first three advances
    const char* secondLit;
    const char* thirdLit;
};

TEST_F(AttractTest, ObjectsShowUpOnlyAtTheFirstAdvance) {
    const FirstAdvanceCase cases[] = {
        {{5, 0, 3, 4}, "112 117 125", "113 118 126", "114 119 121 127"},  // 5 wraps to 0, lit at once
        {{3, 1, 1, 3}, "118 123", "119 124", "112 120 125 126"},  // from 3, lanes 0 and 3 stay dark twice
    };
    for (const FirstAdvanceCase& c : cases) {
        resetGame();
        scriptRandom(c.draws);
        powerOn();
        runTicks(29);
        EXPECT_EQ(litIn(112, 129), "");
        runTicks(1);  // tick 30
        EXPECT_EQ(litIn(112, 129), c.firstLit);
        runTicks(30);
        EXPECT_EQ(litIn(112, 129), c.secondLit);
        runTicks(30);
        EXPECT_EQ(litIn(112, 129), c.thirdLit);
    }
}

TEST_F(AttractTest, OnlyAPressOfStartBeginsAGame) {
    powerOn();
    setButton(8, true);  // held down across the change into attract mode
    setButton(13, true);
    runTicks(40);
    EXPECT_EQ(currentHandler, attractTick);
    releaseAllButtons();
    runTicks(1);
    EXPECT_EQ(currentHandler, attractTick);
    EXPECT_EQ(noteQueue.count, 0);
    pressStart();
    EXPECT_EQ(currentHandler, playTick);
}

TEST_F(AttractTest, ANewGameStartsAtLevelZeroWithThreeLivesWhateverTheLastGameDid) {
    lives = -1;
    level = 59;
    levelSelectUsed = 1;
    powerOn();
    runTicks(89);  // lanes drifting
    setButton(8, true);
    runTicks(1);  // tick 90, an advance: set-up clears what it lit
    setButton(8, false);
    EXPECT_EQ(queuedTones(), StartJingle);
    EXPECT_EQ(lives, 3);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(levelSelectUsed, 0);
    EXPECT_EQ(playPhase, Playing);
    EXPECT_EQ(figureStation, -1);
    EXPECT_EQ(currentHandler, playTick);
    EXPECT_EQ(litIn(0, 129), LevelZeroBoard);
    EXPECT_EQ(litIn(130, 150), DigitsZero);
    EXPECT_EQ(litIn(151, 155), "151 152 153");
}

// The whole road from power-on to attract mode again: a cleared level, five
// lost lives, the game-over pause.
TEST_F(AttractTest, AWholeGameFromPowerOn) {
    scriptRandom({0, 1, 2, 3});
    powerOn();

    // Attract mode: only the start marker until the lanes first advance at 30.
    runTicks(29);
    EXPECT_EQ(litIn(0, 155), "110");
    runTicks(1);
    EXPECT_EQ(litIn(0, 155), "110 113 118 124");  // lane 3 moved on to its unseen position 4

    // Start: the jingle, the board of level 0 and three lives.
    runTicks(10);
    pressStart();
    EXPECT_EQ(queuedTones(), StartJingle);
    EXPECT_EQ(currentHandler, playTick);
    EXPECT_EQ(litIn(0, 129), LevelZeroBoard);
    EXPECT_EQ(litIn(130, 150), DigitsZero);
    EXPECT_EQ(litIn(151, 155), "151 152 153");

    // Eleven steps and the goal bank; each step sounds higher.
    clearNotes();
    for (int32_t s = 0; s <= 10; ++s) {
        pressStep();
        EXPECT_EQ(figureStation, s);
        EXPECT_EQ(litIn(10 * s, 10 * s + 9), std::to_string(10 * s) + " " + std::to_string(10 * s + 1) + " " +
                                                 std::to_string(10 * s + 7) + " " + std::to_string(10 * s + 8));
    }
    ASSERT_EQ(noteQueue.count, 11);
    EXPECT_EQ(queuedTones()[10], (Tone{300, 370, 16000, 4, Square}));
    stepNow();
    EXPECT_EQ(playPhase, Cleared);
    EXPECT_EQ(litIn(110, 111), "111");
    runTicks(1 + 76);

    // Level 1, "..,..,...,.", with four lives.
    EXPECT_EQ(playPhase, Playing);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(litIn(0, 129), "1 11 21 24 31 41 51 54 61 71 81 91 94 101 110");
    EXPECT_EQ(litIn(130, 150), "130 131 132 134 135 136 137 138 139 141 142 143 146 149");
    EXPECT_EQ(litIn(151, 155), "151 152 153 154");

    // Five deaths on the crumbling platform of station 2: 4, 3, 2, 1, 0 lives left, then none.
    for (int32_t left = 3; left >= -1; --left) {
        for (int32_t s = 0; s <= 2; ++s) pressStep();
        ASSERT_EQ(figureStation, 2);
        runTicks(23);  // sunk 24 ticks after arrival
        ASSERT_EQ(playPhase, Died) << left;
        runTicks(1);
        EXPECT_EQ(lives, left);
        EXPECT_EQ(litIn(20, 29), "20 28 29");
        if (left >= 0) {
            runTicks(101);
            ASSERT_EQ(playPhase, Playing);
            EXPECT_EQ(litIn(151, 155), std::string("151 152 153 154").substr(0, left > 0 ? 4 * left - 1 : 0));
        }
    }
    EXPECT_EQ(playPhase, GameOver);

    // The game-over pause with the dead figure flashing, then attract mode again.
    runTicks(101);
    EXPECT_EQ(currentHandler, enterAttract);
    EXPECT_EQ(blinkList.count, 3);
    scriptRandom({5, 5, 5, 5});
    runTicks(1);
    EXPECT_EQ(currentHandler, attractTick);
    EXPECT_EQ(litIn(0, 129), "110");
    EXPECT_EQ(litIn(130, 150), "130 131 132 134 135 136 137 138 139 141 142 143 146 149");  // level 1 still
    EXPECT_EQ(litIn(151, 155), "");
    runUntilBefore(frameCounter + 30 - frameCounter % 30);
    EXPECT_EQ(litIn(112, 129), "");
    runTicks(1);
    EXPECT_EQ(litIn(112, 129), "112 116 121 126");
}

}  // namespace
