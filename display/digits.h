// The three seven-segment digits of the level counter. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t HundredsDigit = 130;
constexpr int32_t TensDigit = 137;
constexpr int32_t UnitsDigit = 144;

// Lit bars of each digit value, bit k for bar +k: top, upper left, upper right,
// middle, lower left, lower right, bottom.
extern const uint8_t DigitBars[10];

// Shows digit on the group starting at baseSegment; a digit above 9 (or a
// negative one) leaves the group dark.
void drawDigit(int32_t baseSegment, uint32_t digit);
