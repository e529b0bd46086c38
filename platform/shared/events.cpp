// The draining of SDL's events that every pad does once per tick. Main thread
// only.
#include "platform/shared/events.h"

bool drainEvents(void (*notice)(const SDL_Event&)) {
    // The key state is only filled while SDL pumps its events, and a window
    // that never pumps is taken for hung. The queue is emptied so that it never
    // fills.
    SDL_PumpEvents();
    SDL_Event events[32];
    int count = 0;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_ALLEVENTS & ~SDL_QUITMASK)) > 0) {
        if (!notice) continue;
        for (int i = 0; i < count; ++i) notice(events[i]);
    }
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}
