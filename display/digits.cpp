// Seven-segment digits drawn from the segment operations. Main thread only.
#include "display/digits.h"

#include "display/segments.h"

// Bits: 0 top, 1 upper left, 2 upper right, 3 middle, 4 lower left, 5 lower right, 6 bottom.
const uint8_t DigitBars[10] = {
    0b1110111,  // 0
    0b0100100,  // 1
    0b1011101,  // 2
    0b1101101,  // 3
    0b0101110,  // 4
    0b1101011,  // 5
    0b1111011,  // 6
    0b0100101,  // 7
    0b1111111,  // 8
    0b0101111,  // 9
};

void drawDigit(int32_t baseSegment, uint32_t digit) {
    // The group goes dark first; nothing is shown before the next flip, so a bar
    // lit before and after never shows the gap.
    for (int32_t k = 0; k < 7; ++k) segmentOff(baseSegment + k);
    if (digit > 9) return;
    for (int32_t k = 0; k < 7; ++k) {
        if (DigitBars[digit] & (1 << k)) segmentOn(baseSegment + k);
    }
}
