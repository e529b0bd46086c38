// Storage of the shared game state. Main thread only.
#include "game/state.h"

int32_t lives = 0;
int32_t level = 0;
uint8_t levelSelectUsed = 0;

int32_t playPhase = Playing;
int32_t phaseTimer = 0;
int32_t figureStation = -1;
