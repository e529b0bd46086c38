// A desktop stand-in for the device's pad: 19 buttons, as on the device, whose
// states come from the keyboard and from joystick 0 when one is plugged in.
// Space, Left Ctrl and Left Alt are the step button (13), Return is start (8),
// Escape is quit (11); closing the window holds quit from then on. F11 and
// Alt+Enter belong to the window, not the pad (platform/desktop/window.h).
// Main thread only.
#include "platform/pad.h"

#include "platform/desktop/window.h"
#include "platform/screen.h"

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
// A Return that went down with Alt held is the window's (Alt+Enter) until SDL
// reports it up, even once Alt is let go first: it never starts a game nor
// picks a level. Alt itself stays the step key it always was. The key state,
// not the release event, ends it: around a change of view the X11 driver can
// report the key down again after its release event, until a second release.
bool returnForWindow = false;

// Notes the window's keys among the drained events; true when the view is to
// change.
bool isWindowKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN) return false;
    const SDLKey key = event.key.keysym.sym;
    if (key == SDLK_RETURN) returnForWindow = (event.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (key == SDLK_RETURN && returnForWindow);
}

}  // namespace

SDL_Joystick* padOpen() { return SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr; }

int padButtonCount(SDL_Joystick*) { return PadButtons; }

void padUpdate() {
    // The keyboard state is only filled while SDL pumps its events, and a window
    // that never pumps is taken for hung. Nothing else reads the events: the
    // window's keys are picked out, and all but a close request are dropped to
    // keep the queue from filling.
    SDL_PumpEvents();
    SDL_Event events[32];
    bool toggle = false;
    bool exposed = false;
    int count = 0;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_ALLEVENTS & ~SDL_QUITMASK)) > 0) {
        for (int i = 0; i < count; ++i) {
            toggle ^= isWindowKey(events[i]);
            exposed |= events[i].type == SDL_VIDEOEXPOSE;
        }
    }
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUITMASK) > 0) windowClosed = true;
    if (!SDL_GetKeyState(nullptr)[SDLK_RETURN]) returnForWindow = false;
    // Two presses in one tick cancel out. The loop shows only a changed
    // picture, so a window that lost its contents is given them here.
    if (toggle) {
        toggleFullScreen();
    } else if (exposed) {
        screenPresent();
    }
    SDL_JoystickUpdate();
}

uint8_t padButton(SDL_Joystick* joystick, int button) {
    const Uint8* keys = SDL_GetKeyState(nullptr);
    for (const KeyBinding& binding : KeyBindings) {
        if (binding.key == SDLK_RETURN && returnForWindow) continue;
        if (binding.button == button && keys[binding.key]) return 1;
    }
    if (button == QuitButton && windowClosed) return 1;
    if (joystick && button < SDL_JoystickNumButtons(joystick)) return SDL_JoystickGetButton(joystick, button);
    return 0;
}
