// The wait of the desktop and the handheld: a sleep to a millisecond before
// the due time, then one of a millisecond, so a game that waits costs a
// machine with other work almost nothing and the tick still starts within
// about a millisecond of its due time. Main thread only.
#include "machine/wait.h"

#include <SDL.h>

void waitForTick(uint32_t remaining) { SDL_Delay(remaining > 1 ? remaining - 1 : 1); }
