// The GP2X's wait: feeds the sound device, then polls SDL's clock with a zero
// delay, as the device does, so the tick starts the moment it is due. Main
// thread only.
#include "machine/wait.h"

#include <SDL.h>

#include "platform/gp2x/sound.h"

void waitForTick(uint32_t) {
    soundPump();
    SDL_Delay(0);
}
