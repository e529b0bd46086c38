// The seven-segment digits of the level counter.
#include <gtest/gtest.h>

#include "display/digits.h"
#include "display/segments.h"
#include "tests/support/screen.h"

namespace {

class DigitsTest : public ::testing::Test {
protected:
    void SetUp() override { openGameScreen(); }
};

// Bars by offset: 0 top, 1 upper left, 2 upper right, 3 middle, 4 lower left,
// 5 lower right, 6 bottom; '1' lit.
struct DigitCase {
    uint32_t digit;
    const char* bars;
};

TEST_F(DigitsTest, EachDigitLightsItsBarsOnEveryPlace) {
    const DigitCase cases[] = {
        {0, "1110111"}, {1, "0010010"}, {2, "1011101"}, {3, "1011011"}, {4, "0111010"},
        {5, "1101011"}, {6, "1101111"}, {7, "1010010"}, {8, "1111111"}, {9, "1111010"},
        {10, "0000000"}, {static_cast<uint32_t>(-1), "0000000"},
    };
    for (int32_t base : {HundredsDigit, TensDigit, UnitsDigit}) {
        for (const DigitCase& c : cases) {
            openGameScreen();
            drawDigit(base, 8);
            drawDigit(base, c.digit);
            std::string bars;
            for (int32_t k = 0; k < 7; ++k) bars += segmentLit(base + k) ? '1' : '0';
            EXPECT_EQ(bars, c.bars) << "digit " << c.digit << " at " << base;
            EXPECT_EQ(litIn(0, base - 1) + litIn(base + 7, 155), "") << "only the group itself changes";
        }
    }
}

TEST_F(DigitsTest, DrawingTheSameDigitTwiceLeavesTheScreenAsAfterTheFirst) {
    drawDigit(TensDigit, 4);
    const std::string once = segmentStates();
    drawDigit(TensDigit, 4);
    EXPECT_EQ(segmentStates(), once);
    EXPECT_EQ(litIn(0, 155), "138 139 140 142");
}

}  // namespace
