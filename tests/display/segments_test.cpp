// Segment operations and the start-up self-test on the game's screen.
#include <gtest/gtest.h>

#include <vector>

#include "display/picture.h"
#include "display/segments.h"
#include "tests/support/screen.h"

namespace {

// Checks segment switching by comparing whole copies of the screen and state strings, and the
// self-test by the colours it leaves in SegmentTable. Each test starts from openGameScreen in
// SetUp, then drives the segment functions directly. The screen and the table are globals shared
// with the code under test, so the last test, which paints its own picture, finishes with
// loadBackground.
class SegmentsTest : public ::testing::Test {
protected:
    void SetUp() override { openGameScreen(); }
};

TEST_F(SegmentsTest, SelfTestRecordsOneNonZeroColourForEverySegmentAndLeavesThemOut) {
    const uint32_t colour = SegmentTable[0].colour;
    EXPECT_NE(colour, 0u);
    for (int32_t i = 0; i < SegmentCount; ++i) {
        EXPECT_EQ(SegmentTable[i].colour, colour) << "segment " << i;
        EXPECT_EQ(readPixel(SegmentTable[i].x, SegmentTable[i].y), colour) << "segment " << i;
    }
}

TEST_F(SegmentsTest, SwitchingToTheCurrentStatePaintsNothing) {
    segmentOn(42);
    const std::vector<uint16_t> lit = screenCopy();
    segmentOn(42);
    EXPECT_EQ(screenCopy(), lit);

    segmentOff(42);
    const std::vector<uint16_t> bare = screenCopy();
    segmentOff(42);
    allSegmentsOff();
    EXPECT_EQ(screenCopy(), bare);
}

TEST_F(SegmentsTest, ToggleFlipsOneSegmentAndTwiceRestoresTheScreen) {
    const std::vector<uint16_t> bare = screenCopy();
    segmentToggle(120);
    // The range takes in all 156 segments, so this also proves that no other segment lit up.
    EXPECT_EQ(litIn(0, 155), "120");
    segmentToggle(120);
    EXPECT_EQ(screenCopy(), bare);
}

TEST_F(SegmentsTest, AllSegmentsOffPutsOutEveryLitSegment) {
    for (int32_t i = 0; i < SegmentCount; i += 3) segmentOn(i);
    allSegmentsOff();
    EXPECT_EQ(segmentStates(), std::string(SegmentCount, '0'));
}

TEST_F(SegmentsTest, SelfTestReportsASeedLyingInAnEarlierSegmentsDrawing) {
    // A picture of single-pixel drawings at the seeds, where the drawing of
    // segment 5 (the feet, at (54, 90)) runs into that of segment 2 (the left fin,
    // at (46, 80)).
    const uint16_t background = 0x1234, drawing = 0x5678;
    for (int32_t y = 0; y < ScreenHeight; ++y)
        for (int32_t x = 0; x < ScreenWidth; ++x) screenPixels[y * (ScreenWidth) + x] = background;
    for (const SegmentSeed& seed : SegmentTable) screenPixels[seed.y * ScreenWidth + seed.x] = drawing;
    // Down column 46 from (46, 80) to (46, 90), then right along row 90 to (54, 90): an unbroken
    // path joining the two seeds.
    for (int32_t y = 80; y <= 90; ++y) screenPixels[y * ScreenWidth + 46] = drawing;
    for (int32_t x = 46; x <= 54; ++x) screenPixels[90 * ScreenWidth + x] = drawing;

    // The statement runs in a child process, so its exit spares the test run; if selfTest returns,
    // exit(0) fails the expected status 1.
    EXPECT_EXIT(
        {
            selfTest();
            exit(0);
        },
        ::testing::ExitedWithCode(1), "^Node 5 has discovered a leak\n$");
    loadBackground();
}

}  // namespace
