// The blink list: which ticks toggle, and how entries come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "display/blink.h"
#include "tests/support/screen.h"

namespace {

class BlinkTest : public ::testing::Test {
protected:
    void SetUp() override { openGameScreen(); }

    // Ticks after the adding tick (e = 0) in which the segment changed state.
    static std::vector<uint32_t> toggleTicks(int32_t segment, uint32_t period, uint32_t startFrame, uint32_t ticks) {
        frameCounter = startFrame;
        blinkAdd(segment, period);
        std::vector<uint32_t> toggles;
        for (uint32_t e = 0; e < ticks; ++e) {
            const bool before = segmentLit(segment);
            serviceBlinks();
            if (segmentLit(segment) != before) toggles.push_back(e);
            ++frameCounter;
        }
        return toggles;
    }
};

struct BlinkCase {
    uint32_t period;
    uint32_t startFrame;
    std::vector<uint32_t> toggles;
};

TEST_F(BlinkTest, AnEntryTogglesInItsOwnTickThenAfterTwoToThe32ModPeriodThenEveryPeriod) {
    const BlinkCase cases[] = {
        {4, 1000, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36}},  // a power of two is regular from the start
        {5, 1000, {0, 1, 6, 11, 16, 21, 26, 31, 36}},      // cycling platform fins
        {6, 1000, {0, 4, 10, 16, 22, 28, 34}},             // crumbling shell pattern
        {10, 1000, {0, 6, 16, 26, 36}},                    // level-select mark
        {20, 1000, {0, 16, 36}},                           // dead figure
        {20, 0xFFFFFFF0u, {0, 16, 36}},                    // the counter wrapping changes nothing
    };
    for (const BlinkCase& c : cases) {
        openGameScreen();
        EXPECT_EQ(toggleTicks(60, c.period, c.startFrame, 40), c.toggles) << "period " << c.period;
    }
}

TEST_F(BlinkTest, RemoveTakesOnlyTheEarliestEntryOfTheSegmentAndKeepsTheOrder) {
    frameCounter = 50;
    blinkAdd(7, 5);
    blinkAdd(8, 6);
    blinkAdd(7, 10);
    blinkAdd(9, 20);
    blinkRemove(7);
    ASSERT_EQ(blinkList.count, 3);
    EXPECT_EQ(blinkList.entries[0].segment, 8);
    EXPECT_EQ(blinkList.entries[1].segment, 7);
    EXPECT_EQ(blinkList.entries[1].period, 10u);
    EXPECT_EQ(blinkList.entries[2].segment, 9);

    blinkRemove(3);  // no entry: nothing changes
    EXPECT_EQ(blinkList.count, 3);
    EXPECT_EQ(blinkList.entries[2].segment, 9);

    blinkRemove(8);
    blinkRemove(7);
    blinkRemove(9);
    EXPECT_EQ(blinkList.count, 0);
    blinkRemove(9);  // an empty list is left alone
    EXPECT_EQ(blinkList.count, 0);
}

TEST_F(BlinkTest, TheLaterEntryOfASegmentKeepsTogglingAfterTheEarlierIsRemoved) {
    frameCounter = 200;
    blinkAdd(30, 4);
    blinkAdd(30, 4);
    blinkRemove(30);
    serviceBlinks();
    EXPECT_TRUE(segmentLit(30));
    frameCounter += 4;
    serviceBlinks();
    EXPECT_FALSE(segmentLit(30));
}

TEST_F(BlinkTest, RemoveAndClearLeaveSegmentsAsTheLastToggleLeftThem) {
    frameCounter = 300;
    blinkAdd(11, 5);
    blinkAdd(12, 5);
    serviceBlinks();
    blinkRemove(11);
    blinkClear();
    EXPECT_EQ(blinkList.count, 0);
    EXPECT_EQ(litIn(0, 155), "11 12");
}

TEST_F(BlinkTest, AFullListDropsTheNewEntry) {
    frameCounter = 400;
    for (int32_t i = 0; i < BlinkCapacity; ++i) blinkAdd(i % 156, 7);
    blinkAdd(155, 3);
    EXPECT_EQ(blinkList.count, BlinkCapacity);
    EXPECT_EQ(blinkList.entries[BlinkCapacity - 1].segment, (BlinkCapacity - 1) % 156);
    EXPECT_EQ(blinkList.entries[BlinkCapacity - 1].period, 7u);
}

}  // namespace
