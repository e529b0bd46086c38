// The keys that stand for the pad's buttons, and the draining of SDL's events
// that keeps the key state filled. Main thread only.
#include "platform/desktop/keyboard.h"

namespace {

struct KeyBinding {
    SDLKey key;
    int button;
};
constexpr KeyBinding KeyBindings[] = {
    {SDLK_SPACE, 13}, {SDLK_LCTRL, 13}, {SDLK_LALT, 13},    {SDLK_UP, 13},
    {SDLK_RIGHT, 13}, {SDLK_RETURN, 8}, {SDLK_KP_ENTER, 8}, {SDLK_ESCAPE, 11},
};

}  // namespace

bool drainKeyboardEvents(void (*notice)(const SDL_Event&)) {
    // The key state is only filled while SDL pumps its events, and a window
    // that never pumps is taken for hung. The queue is emptied so that it never
    // fills.
    SDL_PumpEvents();
    SDL_Event events[32];
    int count = 0;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_ALLEVENTS & ~SDL_QUITMASK)) > 0) {
        for (int i = 0; i < count; ++i) notice(events[i]);
    }
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUITMASK) > 0;
}

uint8_t keyboardButton(int button, bool (*withheld)(SDLKey)) {
    const Uint8* keys = SDL_GetKeyState(nullptr);
    for (const KeyBinding& binding : KeyBindings) {
        if (binding.button != button || !keys[binding.key]) continue;
        if (!withheld || !withheld(binding.key)) return 1;
    }
    return 0;
}
