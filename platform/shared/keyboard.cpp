// The keys that stand for the pad's buttons, and the draining of SDL's events
// that keeps the key state filled. Main thread only.
#include "platform/shared/keyboard.h"

#include "platform/shared/events.h"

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

bool drainKeyboardEvents(void (*notice)(const SDL_Event&)) { return drainEvents(notice); }

uint8_t keyboardButton(int button, bool (*withheld)(SDLKey)) {
    const Uint8* keys = SDL_GetKeyState(nullptr);
    for (const KeyBinding& binding : KeyBindings) {
        if (binding.button != button || !keys[binding.key]) continue;
        if (!withheld || !withheld(binding.key)) return 1;
    }
    return 0;
}
