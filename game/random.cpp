// The random-number seam of the game. Main thread only.
#include "game/random.h"

#include <cstdlib>

int (*gameRandom)() = rand;
