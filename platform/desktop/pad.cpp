// A desktop stand-in for the device's pad: 19 buttons, as on the device, whose
// states come from the keyboard and from joystick 0 when one is plugged in.
// Space, Left Ctrl and Left Alt are the step button (13), Return is start (8),
// Escape is quit (11); closing the window holds quit from then on.
#include "platform/pad.h"

namespace {

constexpr int PadButtons = 19;

struct KeyBinding {
    SDLKey key;
    int button;
};
constexpr KeyBinding KeyBindings[] = {
    {SDLK_SPACE, 13}, {SDLK_LCTRL, 13}, {SDLK_LALT, 13}, {SDLK_RETURN, 8}, {SDLK_ESCAPE, 11},
};
constexpr int QuitButton = 11;

bool windowClosed = false;

}  // namespace

SDL_Joystick* padOpen() { return SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr; }

int padButtonCount(SDL_Joystick*) { return PadButtons; }

void padUpdate() {
    // The keyboard state is only filled while SDL pumps its events, and a window
    // that never pumps is taken for hung. Nothing else reads the events, so all
    // but a close request are dropped to keep the queue from filling.
    SDL_PumpEvents();
    SDL_Event events[32];
    while (SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_ALLEVENTS & ~SDL_QUITMASK) > 0) {
    }
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUITMASK) > 0) windowClosed = true;
    SDL_JoystickUpdate();
}

uint8_t padButton(SDL_Joystick* joystick, int button) {
    const Uint8* keys = SDL_GetKeyState(nullptr);
    for (const KeyBinding& binding : KeyBindings) {
        if (binding.button == button && keys[binding.key]) return 1;
    }
    if (button == QuitButton && windowClosed) return 1;
    if (joystick && button < SDL_JoystickNumButtons(joystick)) return SDL_JoystickGetButton(joystick, button);
    return 0;
}
