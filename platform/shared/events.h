// SDL's event queue for the machines whose pads read it once per tick. Main
// thread only.
#pragma once
#include <SDL.h>

// Pumps SDL's events and drains them all, handing each to notice (when not
// null); a quit request (the window closed, SIGTERM or SIGINT) stays queued,
// so that nothing else can crowd it out. True from the first quit request on,
// so that quit is held from then on.
bool drainEvents(void (*notice)(const SDL_Event&));
