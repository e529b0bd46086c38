// Shared game state of the play and attract handlers and of level set-up.
// Static for the whole run, touched only on the main thread (frame-loop ticks).
// The station records live in game/stations.h, the lane positions in game/lanes.h.
#pragma once
#include <cstdint>

// The phases of the play handler; a phase set in a tick takes effect in the next.
enum Phase : int32_t { Playing = 0, Cleared = 1, Died = 2, Pausing = 3, GameOver = 4 };

// Per game: reset by attractTick when a game starts.
extern int32_t lives;            // lives in reserve: 3 at the start, at most 5; -1 once lost
extern int32_t level;            // current level number, 0 to INT32_MAX; the level select may jump it
extern uint8_t levelSelectUsed;  // 1 after the level select in this game (hides bar 132)

// Per level: set by setupLevel, then changed only by playTick.
extern int32_t playPhase;      // a Phase value
extern int32_t phaseTimer;     // ticks left in Pausing and GameOver; set when those begin
extern int32_t figureStation;  // -1 start bank, 0..10 a station, 11 goal bank
