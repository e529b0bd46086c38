// The frame loop's schedule against a scripted clock, and the body of one tick.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "display/blink.h"
#include "game/attract.h"
#include "tests/support/screen.h"

namespace {

// The scripted clock: each idle call lets 1 ms pass and records how long it was
// told remained until the tick; each flip logs "|" and the
// tick count, then runs the test's own hook (a stall, a new handler, quit). The
// log is appended piece by piece: GCC 12 at -O3 takes "literal" + std::string for
// an overlapping copy (a false -Wrestrict inside libstdc++).
uint32_t now;
std::string events;
std::function<void()> onFlip;
std::vector<uint32_t> remainders;

const LoopPlatform ScriptedPlatform = {
    [] { return now; },
    [](uint32_t remaining) {
        events += ".";
        remainders.push_back(remaining);
        ++now;
    },
    [] {
        events += '|';
        events += std::to_string(frameCounter);
        if (onFlip) onFlip();
    },
};

std::string idles(int n) { return std::string(n, '.'); }

// Handlers that log their ticks; the first holds quit from tick quitFrom on and
// hands over to the second at tick handOverAt.
uint32_t quitFrom, handOverAt;
void logTick(char handler) {
    events += handler;
    events += std::to_string(frameCounter);
}
void secondHandler() { logTick('s'); }
void firstHandler() {
    logTick('f');
    if (frameCounter >= quitFrom) setButton(11, true);
    if (frameCounter == handOverAt) currentHandler = secondHandler;
}

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        openGameScreen();
        now = 1000;
        events.clear();
        remainders.clear();
        onFlip = nullptr;
        quitFrom = handOverAt = 1000;
    }
    void TearDown() override { releaseAllButtons(); }
};

TEST_F(FrameLoopTest, FirstTickComesOnceTheClockIsPastTwentyMsAndRunsEnterAttract) {
    frameCounter = 77;
    onFlip = [] {
        EXPECT_NE(currentHandler, &enterAttract) << "enterAttract hands over after its one tick";
        setButton(11, true);
    };
    runFrameLoop(ScriptedPlatform);
    // Readings 1000 to 1020 are not past the due time 1020; 1021 is. A machine
    // that sleeps is told, at each reading, how long until the due one.
    EXPECT_EQ(events, idles(21) + "|1" + idles(20));
    ASSERT_GE(remainders.size(), 21u);
    for (uint32_t i = 0; i < 21; ++i) EXPECT_EQ(remainders[i], 21 - i) << "at the reading " << 1000 + i;
    EXPECT_EQ(frameCounter, 2u) << "reset at the start, then the quit tick counted";
    EXPECT_EQ(nextTickTime, 1060u);
}

TEST_F(FrameLoopTest, MissedTicksRunBackToBackThenTheScreenIsFlippedOnce) {
    onFlip = [] {
        // After the first tick (due 1020), the clock stalls to 105 ms past the
        // next due time 1040: the ticks due at 1040 to 1140 run, then one flip.
        if (frameCounter == 1) now = 1040 + 105;
        if (frameCounter == 8) setButton(11, true);
    };
    runFrameLoop(ScriptedPlatform);
    EXPECT_EQ(events, idles(21) + "|1" + "|7" + idles(16) + "|8" + idles(20));
    EXPECT_EQ(frameCounter, 9u);
}

// A machine too slow for the game: every tick costs 30 ms of the clock, so the
// ticks never catch up. Every due tick still runs, on the 20 ms schedule, and
// the picture still comes at least every MaxBatchMilliseconds of the clock (a
// batch ends at the first reading 100 ms or more after it began), where a
// batch that ran until no tick was due would never end.
TEST_F(FrameLoopTest, TicksThatOverrunTheirTwentyMsStillShowAPictureEveryHundredMs) {
    constexpr uint32_t Ticks = 400;
    static std::vector<uint32_t> flipTimes;
    flipTimes.clear();
    onFlip = [] {
        flipTimes.push_back(now);
        currentHandler = [] {
            now += 30;
            if (frameCounter == Ticks) setButton(11, true);
        };
    };
    runFrameLoop(ScriptedPlatform);
    EXPECT_EQ(frameCounter, Ticks + 1) << "every tick ran up to the quit";
    EXPECT_EQ(nextTickTime, 1020 + (Ticks + 1) * TickMilliseconds) << "the schedule kept 20 ms a tick";
    EXPECT_GE(flipTimes.size(), Ticks / 4) << "a picture every four ticks of 30 ms";
    // The first picture is followed by a wait for the second tick; from then on
    // the loop is behind and never waits.
    for (size_t i = 2; i < flipTimes.size(); ++i) {
        EXPECT_LE(flipTimes[i] - flipTimes[i - 1], MaxBatchMilliseconds + 30)
            << "between pictures " << i - 1 << " and " << i;
    }
}

// SDL's clock wraps to 0 after 2^32 ms. Wherever the wrap falls, the loop keeps
// its rhythm: one tick per 20 ms, each flipped on its own; never a burst of
// ticks, never a stretch of more than one tick's wait.
TEST_F(FrameLoopTest, TheScheduleKeepsItsRhythmAcrossTheClocksWrap) {
    struct Case {
        uint32_t msBeforeWrap;  // the clock at the start, counted back from the wrap
        const char* when;
    };
    const Case cases[] = {
        {30000, "the wrap 30 s after the loop starts"},
        {21, "the wrap 1 ms past the first due time"},
        {20, "the wrap at the first due time"},
        {3, "the wrap 3 ms after the loop starts"},
        {0, "the wrap as the loop starts"},
    };
    constexpr uint32_t Ticks = 1600;  // 32 s: well past the wrap in every case
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        now = 0u - c.msBeforeWrap;
        events.clear();
        onFlip = [] {
            if (frameCounter == Ticks) setButton(11, true);
        };
        runFrameLoop(ScriptedPlatform);
        releaseAllButtons();
        std::string flips, expected;
        for (char e : events)
            if (e != '.') flips += e;
        for (uint32_t tick = 1; tick <= Ticks; ++tick) {
            expected += '|';
            expected += std::to_string(tick);
        }
        EXPECT_EQ(flips, expected);
        EXPECT_EQ(events.find(idles(22)), std::string::npos);
    }
}

TEST_F(FrameLoopTest, QuitHeldInTheMiddleOfABatchEndsTheLoopBeforeTheHandler) {
    quitFrom = 4;
    onFlip = [] {
        currentHandler = firstHandler;
        now = 1040 + 105;
    };
    runFrameLoop(ScriptedPlatform);
    EXPECT_EQ(events, idles(21) + "|1" + "f2f3f4");
    EXPECT_EQ(frameCounter, 5u);
}

TEST_F(FrameLoopTest, AHandlerInstalledDuringATickIsFirstCalledInTheNextTick) {
    frameCounter = 10;
    currentHandler = firstHandler;
    handOverAt = 12;
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(runTick());
    EXPECT_EQ(events, "f11f12s13s14");
}

TEST_F(FrameLoopTest, ATickServicesBlinksAfterTheHandlerAndNotWhenQuitting) {
    frameCounter = 20;
    currentHandler = [] { blinkAdd(33, 4); };  // toggles in the tick that adds it
    EXPECT_TRUE(runTick());
    EXPECT_TRUE(segmentLit(33));

    blinkClear();
    blinkAdd(34, 1);  // would toggle in every tick it is serviced
    setButton(11, true);
    EXPECT_FALSE(runTick());
    EXPECT_FALSE(segmentLit(34));
    EXPECT_EQ(frameCounter, 22u);
}

}  // namespace
