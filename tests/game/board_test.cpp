// The board's pieces: platforms of each kind, the figure, the cycling rhythm,
// the lanes and their crossings, and the board that level set-up builds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "display/blink.h"
#include "display/segments.h"
#include "game/lanes.h"
#include "game/random.h"
#include "game/setup.h"
#include "game/state.h"
#include "game/stations.h"
#include "tests/game/driver.h"
#include "tests/support/screen.h"

namespace {

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        memset(stations, 0, sizeof stations);
        for (int32_t& p : lanePosition) p = -1;
        frameCounter = 1000;
    }

    // Station 5 of the given kind, hidden, as set-up leaves it before showing it.
    static Station& hiddenStation(const char* kind) {
        Station& station = stations[5];
        station = Station{};
        station.waitStation = strcmp(kind, "wait") == 0;
        station.crumbleStation = strcmp(kind, "crumble") == 0;
        station.cycleStation = strcmp(kind, "cycle") == 0;
        station.windowStation = strcmp(kind, "window") == 0;
        station.hidden = 1;
        return station;
    }
};

struct KindCase {
    const char* kind;
    const char* platform;  // station 5's segments lit once shown
    int32_t blinks;        // entries the show added
    const char* pose;      // the figure's segments after drawFigure(5)
};

const KindCase KindCases[] = {
    {"plain", "51", 0, "50 57 58"},
    {"crumble", "51 54", 0, "50 57 58"},
    {"wait", "51 55", 0, "50 56 58"},
    {"cycle", "51", 2, "50 57 58"},  // the fins only blink
    {"window", "51 52 53", 0, "50 56"},
};

TEST_F(BoardTest, EachKindShowsItsPlatformAndHidingLeavesNothingLitOrBlinking) {
    for (const KindCase& c : KindCases) {
        resetGame();
        Station& station = hiddenStation(c.kind);
        toggleStation(5);
        EXPECT_EQ(station.hidden, 0) << c.kind;
        EXPECT_EQ(litIn(0, SegmentCount - 1), c.platform) << c.kind;
        EXPECT_EQ(blinkList.count, c.blinks) << c.kind;
        serviceBlinks();  // lights the fins of a cycling platform
        toggleStation(5);
        EXPECT_EQ(station.hidden, 1) << c.kind;
        EXPECT_EQ(litIn(0, SegmentCount - 1), "") << c.kind;
        EXPECT_EQ(blinkList.count, 0) << c.kind;
    }
}

TEST_F(BoardTest, TheCyclingFinsBlinkWithPeriodFiveFromTheShowingTick) {
    hiddenStation("cycle");
    toggleStation(5);
    std::string fins;
    for (int tick = 0; tick < 12; ++tick) {
        serviceBlinks();
        fins += segmentLit(52) && segmentLit(53) ? '1' : (!segmentLit(52) && !segmentLit(53) ? '0' : '?');
        ++frameCounter;
    }
    EXPECT_EQ(fins, "100000111110");
}

TEST_F(BoardTest, HidingLeavesTheFigureAndTheShellBlinkAlone) {
    Station& station = hiddenStation("crumble");
    toggleStation(5);
    drawFigure(5);
    blinkAdd(54, 6);
    toggleStation(5);
    EXPECT_EQ(station.hidden, 1);
    EXPECT_EQ(litIn(0, SegmentCount - 1), "50 57 58");
    ASSERT_EQ(blinkList.count, 1);
    EXPECT_EQ(blinkList.entries[0].segment, 54);
}

TEST_F(BoardTest, TheFigureTakesTheArrivalPoseOfItsStationsKind) {
    for (const KindCase& c : KindCases) {
        resetGame();
        hiddenStation(c.kind);
        drawFigure(5);
        EXPECT_EQ(litIn(0, SegmentCount - 1), c.pose) << c.kind;
    }
}

TEST_F(BoardTest, OnTheBanksTheFigureIsTheMarkerAlone) {
    segmentOn(StartMarker);
    segmentOn(100);  // station 10's figure, left as it was
    drawFigure(GoalStation);
    EXPECT_EQ(litIn(0, SegmentCount - 1), "100 110 111");
    eraseFigure(-1);
    EXPECT_EQ(litIn(0, SegmentCount - 1), "100 111");
}

TEST_F(BoardTest, ErasingPutsOutTheBodyAndAllFourLegsButNotThePlatform) {
    for (int32_t k = 0; k < 10; ++k) segmentOn(40 + k);
    eraseFigure(4);
    EXPECT_EQ(litIn(0, SegmentCount - 1), "41 42 43 44 45");
}

struct PhaseCase {
    int32_t digit;
    uint32_t hides;  // frameCounter mod 100 of the hiding tick
    uint32_t shows;  // and of the showing tick
};

TEST_F(BoardTest, ACyclingPlatformIsHiddenFiftyFiveTicksAfterItsPhaseAndShownAtIt) {
    const PhaseCase cases[] = {{0, 55, 0}, {1, 80, 25}, {2, 5, 50}, {3, 30, 75}};
    for (const PhaseCase& c : cases) {
        resetGame();
        Station& station = hiddenStation("cycle");
        station.timer = static_cast<uint32_t>(c.digit) * 25;
        // Shown at set-up whatever the phase, at a tick just past the showing moment.
        frameCounter = 1000 + (c.shows + 1) % 100;
        toggleStation(5);
        std::vector<uint32_t> changes;
        for (int tick = 0; tick < 300; ++tick) {
            ++frameCounter;
            const uint8_t before = station.hidden;
            cyclePlatforms();
            if (station.hidden != before) changes.push_back(frameCounter % 100);
        }
        EXPECT_EQ(changes, (std::vector<uint32_t>{c.hides, c.shows, c.hides, c.shows, c.hides, c.shows}))
            << "phase digit " << c.digit;
    }
}

struct AdvanceCase {
    int32_t lane;
    int32_t from;
    int32_t to;
    const char* lit;  // lane segments lit after the advance
};

TEST_F(BoardTest, AnAdvanceMovesAnObjectOnePositionAndShowsOnlyVisiblePositions) {
    const AdvanceCase cases[] = {
        {0, 0, 1, "113"},  // rings move down
        {0, 3, 4, ""},     // lane 0 has no fifth segment
        {0, 5, 0, "112"},  // back at the top, lit in the same advance
        {1, 3, 4, "120"},  // birds are seen at position 4
        {1, 4, 5, ""},
        {2, 3, 4, "125"},  // logs too
        {3, 3, 4, ""},     // lane 3 has no fifth segment either
        {3, 4, 5, ""},
        {2, -1, -1, ""},   // an empty lane never moves
    };
    for (const AdvanceCase& c : cases) {
        resetGame();
        for (int32_t& p : lanePosition) p = -1;
        lanePosition[c.lane] = c.from;
        drawLanes();
        frameCounter = 3000;
        advanceLanes();
        EXPECT_EQ(lanePosition[c.lane], c.to) << "lane " << c.lane << " from " << c.from;
        EXPECT_EQ(litIn(112, 129), c.lit) << "lane " << c.lane << " from " << c.from;
    }
}

TEST_F(BoardTest, LanesAdvanceOnlyOnMultiplesOfThirtyTicks) {
    lanePosition[0] = 0;
    lanePosition[1] = 2;
    lanePosition[2] = 4;
    lanePosition[3] = 5;
    drawLanes();
    EXPECT_EQ(litIn(112, 129), "112 118 125");
    for (frameCounter = 3001; frameCounter < 3030; ++frameCounter) advanceLanes();
    EXPECT_EQ(litIn(112, 129), "112 118 125");
    advanceLanes();  // tick 3030
    EXPECT_EQ(litIn(112, 129), "113 119 126");
    EXPECT_EQ(std::vector<int32_t>(lanePosition, lanePosition + 4), (std::vector<int32_t>{1, 3, 5, 0}));
}

struct CrossingCase {
    int32_t station;  // the station left, -1 the start bank
    int32_t lane;     // the lane crossed, -1 none
    int32_t position; // where its object blocks the step
};

TEST_F(BoardTest, AStepIsBlockedExactlyWhenTheCrossedLanesObjectSitsOnTheCrossing) {
    const CrossingCase cases[] = {
        {-1, -1, 0}, {0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, -1, 0}, {4, 3, 1},
        {5, 2, 2},   {6, 1, 2}, {7, -1, 0}, {8, 2, 3}, {9, 3, 2}, {10, -1, 0},
    };
    for (const CrossingCase& c : cases) {
        // Every lane at every position, one lane at a time.
        for (int32_t lane = 0; lane < LaneCount; ++lane) {
            for (int32_t p = -1; p < LanePositions; ++p) {
                for (int32_t& q : lanePosition) q = -1;
                lanePosition[lane] = p;
                const bool blocked = lane == c.lane && p == c.position;
                EXPECT_EQ(laneAtCrossing(c.station), blocked)
                    << "leaving " << c.station << " with lane " << lane << " at " << p;
            }
        }
    }
}

struct DigitsCase {
    int32_t level;
    uint8_t levelSelectUsed;
    const char* digits;  // segments 130..150 lit
};

TEST_F(BoardTest, SetUpShowsTheLevelModuloAThousandAndMarksALevelSelect) {
    const DigitsCase cases[] = {
        {0, 0, "130 131 132 134 135 136 137 138 139 141 142 143 144 145 146 148 149 150"},     // 000
        {1000, 0, "130 131 132 134 135 136 137 138 139 141 142 143 144 145 146 148 149 150"},  // 000
        {1234, 0, "130 132 133 134 136 137 139 140 142 143 145 146 147 149"},                   // 234
        {50, 1, "130 131 134 135 136 137 138 140 142 143 144 145 146 148 149 150"},             // 050, no 132
        {249, 1, "130 133 134 136 138 139 140 142 144 145 146 147 149"},                         // 249, no 132
    };
    for (const DigitsCase& c : cases) {
        resetGame();
        level = c.level;
        lives = 0;
        levelSelectUsed = c.levelSelectUsed;
        if (c.level > 119) scriptRandom({8});  // a plain generated board
        setupLevel();
        EXPECT_EQ(litIn(130, 150), c.digits) << "level " << c.level;
    }
    gameRandom = rand;
}

TEST_F(BoardTest, SetUpLightsOneMarkerPerLifeFromTheRight) {
    const char* const markers[] = {"", "151", "151 152", "151 152 153", "151 152 153 154", "151 152 153 154 155"};
    for (int32_t n = 0; n <= 5; ++n) {
        resetGame();
        level = 0;
        lives = n;
        levelSelectUsed = 0;
        setupLevel();
        EXPECT_EQ(litIn(151, 155), markers[n]) << n << " lives";
    }
}

TEST_F(BoardTest, SetUpReplacesTheOldBoardWithTheLevelsPlatformsLanesAndTheFigureOnTheBank) {
    // Leftovers of a lost level: a dead figure's blinks, a sunk platform, lit segments.
    for (int32_t i = 0; i < SegmentCount; ++i) segmentOn(i);
    blinkAdd(30, 20);
    stations[3].hidden = 1;
    stations[3].waitStation = 1;
    figureStation = 7;
    playPhase = GameOver;
    phaseTimer = 42;
    level = 17;  // "1x23s0s.s..,.s,"
    lives = 2;
    levelSelectUsed = 0;
    frameCounter = 1060;  // station 1 (phase 0) would be hidden now: it is shown all the same
    setupLevel();
    EXPECT_EQ(litIn(0, 109),
              "1 5 "         // station 0: wait
              "11 "          // station 1: cycling, fins only blink
              "21 25 31 41 45 51 61 71 74 81 91 95 101 104");
    EXPECT_EQ(litIn(110, 129), "110 113 123 129");  // start marker; lanes 0, 2, 3 at 1, 2, 3
    EXPECT_EQ(litIn(151, 155), "151 152");
    ASSERT_EQ(blinkList.count, 2);
    EXPECT_EQ(blinkList.entries[0].segment, 12);
    EXPECT_EQ(blinkList.entries[1].segment, 13);
    EXPECT_EQ(stations[1].hidden, 0);
    EXPECT_EQ(stations[1].timer, 0u);
    EXPECT_EQ(stations[3].waitStation, 0);
    EXPECT_EQ(figureStation, -1);
    EXPECT_EQ(playPhase, Playing);
    EXPECT_EQ(phaseTimer, 42);
    EXPECT_EQ(level, 17);
    EXPECT_EQ(lives, 2);
}

TEST_F(BoardTest, LevelsFrom120OnAreGenerated) {
    level = 120;
    lives = 3;
    levelSelectUsed = 0;
    // Eleven "nothing" draws, then lane 0 at 8 mod 6 = 2 four times.
    scriptRandom({8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    setupLevel();
    EXPECT_EQ(randomDraws(), 15);
    EXPECT_EQ(litIn(112, 129), "114");
    EXPECT_EQ(std::vector<int32_t>(lanePosition, lanePosition + 4), (std::vector<int32_t>{2, -1, -1, -1}));
    gameRandom = rand;
}

}  // namespace
