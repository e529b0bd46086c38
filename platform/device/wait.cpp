// The device's wait: a poll of SDL's clock with a zero delay between readings,
// so the tick starts the moment it is due. Main thread only.
#include "machine/wait.h"

#include <SDL.h>

void waitForTick(uint32_t) { SDL_Delay(0); }
