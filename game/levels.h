// Level codes: the built-in table of levels 0 to 119, the generator of later
// levels and the parser that turns a code into stations and lanes.
// Main thread only.
#pragma once
#include <cstdint>

// Fifteen characters and a NUL: lanes 0..3 ("0".."5" a start position, any other
// character an empty lane), then stations 0..10 ("." plain, "," crumbling,
// "s" wait, "@" window, "0".."3" cycling with that phase digit, any other plain).
using LevelCode = char[16];

constexpr int32_t TableLevels = 120;

// The codes of levels 0 to 119, indexed by level number.
extern const LevelCode LevelTable[TableLevels];

// Level set-up, right after zeroing the station records: sets all four lane
// positions and each station's kind flag and cycling phase. Only sets; never clears.
void parseLevelCode(const char* code);

// Level set-up, for levels 120 and up: a random code whose content grows with
// the level. Draws from gameRandom in a fixed order; the result lives in one
// static buffer, valid until the next call.
const char* generateLevelCode(int32_t level);

// The code of any level: the table up to 119, the generator beyond.
const char* levelCodeFor(int32_t level);
