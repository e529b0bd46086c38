// The flood fill on the game's screen and on surfaces of other shapes.
#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "display/picture.h"
#include "display/segments.h"
#include "tests/support/screen.h"

namespace {

// Points the display code at pixels of our own for the length of a test.
class OtherSurface {
public:
    explicit OtherSurface(int strideInPixels)
        : pixels(strideInPixels * ScreenHeight, Background),
          savedScreen(app->screen),
          savedPixels(screenPixels),
          savedStride(screenStride) {
        app->screen = {pixels.data(), strideInPixels * 2};
        screenPixels = pixels.data();
        screenStride = strideInPixels;
    }
    ~OtherSurface() {
        app->screen = savedScreen;
        screenPixels = savedPixels;
        screenStride = savedStride;
    }
    static constexpr uint16_t Background = 0x1111;
    std::vector<uint16_t> pixels;

private:
    Screen savedScreen;
    uint16_t* savedPixels;
    int32_t savedStride;
};

class FillTest : public ::testing::Test {
protected:
    void SetUp() override { openGameScreen(); }
};

TEST_F(FillTest, LightingThenPuttingOutEverySegmentRestoresTheWholeScreen) {
    const std::vector<uint16_t> bare = screenCopy();
    for (int32_t i = 0; i < SegmentCount; ++i) {
        const SegmentSeed& seed = SegmentTable[i];
        floodFill(seed.x, seed.y, 0);
        ASSERT_EQ(readPixel(seed.x, seed.y), 0) << "segment " << i;
        floodFill(seed.x, seed.y, seed.colour);
        ASSERT_EQ(screenCopy(), bare) << "segment " << i;
    }
}

TEST_F(FillTest, FillingWithTheSeedsOwnColourPaintsNothing) {
    const std::vector<uint16_t> bare = screenCopy();
    floodFill(SegmentTable[0].x, SegmentTable[0].y, SegmentTable[0].colour);
    EXPECT_EQ(screenCopy(), bare);
}

TEST_F(FillTest, DigitBarsTouchingAtCornersStayIndependent) {
    for (int32_t bar = 130; bar <= 150; ++bar) segmentOn(bar);
    EXPECT_EQ(litIn(130, 150),
              "130 131 132 133 134 135 136 137 138 139 140 141 142 143 144 145 146 147 148 149 150");
    segmentOff(133);  // the hundreds digit's middle bar meets four others at its corners
    EXPECT_FALSE(segmentLit(133));
    for (int32_t bar = 130; bar <= 150; ++bar) {
        if (bar == 133) continue;
        EXPECT_TRUE(segmentLit(bar)) << "bar " << bar;
    }
}

TEST_F(FillTest, RowStrideComesFromTheScreenPitch) {
    OtherSurface wide(400);  // 800 bytes a row
    wide.pixels[400] = 0x2222;  // (0, 1)
    EXPECT_EQ(readPixel(0, 1), 0x2222);
    EXPECT_EQ(readPixel(80, 0), OtherSurface::Background);
}

TEST_F(FillTest, FillStopsAtTheRightAndBottomEdgesEvenWithPaddingBeyondThem) {
    // One region of the old colour covers the lower right corner of the screen
    // and, past column 319, the padding of every row: the fill must paint the
    // screen part only.
    OtherSurface wide(400);
    const uint16_t region = 0x3333;
    for (int32_t y = 200; y < ScreenHeight; ++y)
        for (int32_t x = 300; x < 400; ++x) wide.pixels[y * 400 + x] = region;
    floodFill(310, 220, 0);
    for (int32_t y = 200; y < ScreenHeight; ++y) {
        for (int32_t x = 300; x < 400; ++x) {
            ASSERT_EQ(wide.pixels[y * 400 + x], x < ScreenWidth ? 0 : region) << x << "," << y;
        }
    }
    EXPECT_EQ(wide.pixels[199 * 400 + 310], OtherSurface::Background);
    EXPECT_EQ(wide.pixels[220 * 400 + 299], OtherSurface::Background);
}

TEST_F(FillTest, FillFollowsFourConnectivityIntoEveryCorner) {
    // A spiral-ish region with dead ends in all four directions, and a diagonal
    // neighbour that must stay untouched.
    OtherSurface small(ScreenWidth);
    const uint16_t region = 0x4444;
    const char* shape[] = {
        "#####.",
        "#...#.",
        "#.#.#.",
        "#.####",
        "#.....#",
        "......",
    };
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; shape[y][x]; ++x)
            if (shape[y][x] == '#') small.pixels[(10 + y) * ScreenWidth + 10 + x] = region;
    floodFill(12, 12, 0);  // the inner stub, reached only through the spiral
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; shape[y][x]; ++x) {
            const uint16_t expected = shape[y][x] != '#' ? OtherSurface::Background : (x == 6 ? region : 0);
            EXPECT_EQ(small.pixels[(10 + y) * ScreenWidth + 10 + x], expected) << x << "," << y;
        }
}

}  // namespace
