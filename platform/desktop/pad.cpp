// A desktop stand-in for the device's pad: 19 buttons, as on the device, whose
// states come from the keyboard (platform/shared/keyboard.h) and from
// joystick 0 when one is plugged in; closing the window holds quit from then
// on. F11 and Alt+Enter belong to the window, not the pad
// (platform/desktop/window.h). Main thread only.
#include "machine/pad.h"

#include "machine/screen.h"
#include "platform/desktop/window.h"
#include "platform/shared/keyboard.h"

namespace {

constexpr int QuitButton = 11;

bool windowClosed = false;
// An Enter key (Return or the keypad's) that went down with Alt held is the
// window's (Alt+Enter) until SDL reports it up, even once Alt is let go first:
// it never starts a game nor picks a level. Alt itself stays the step key it
// always was. The key state, not the release event, ends it: around a change
// of view the X11 driver can report the key down again after its release
// event, until a second release.
struct EnterKey {
    SDLKey key;
    bool forWindow;
};
EnterKey enterKeys[] = {{SDLK_RETURN, false}, {SDLK_KP_ENTER, false}};
// Set while the events of one update are drained: the view is to change, or
// the window has lost its contents.
bool toggle = false;
bool exposed = false;

void noteWindowEvent(const SDL_Event& event) {
    exposed |= event.type == SDL_VIDEOEXPOSE;
    if (event.type != SDL_KEYDOWN) return;
    const SDLKey key = event.key.keysym.sym;
    for (EnterKey& enter : enterKeys) {
        if (key != enter.key) continue;
        enter.forWindow = (event.key.keysym.mod & KMOD_ALT) != 0;
        // Two presses in one tick cancel out.
        toggle ^= enter.forWindow;
    }
    if (key == SDLK_F11) toggle = !toggle;
}

bool heldForWindow(SDLKey key) {
    for (const EnterKey& enter : enterKeys) {
        if (key == enter.key) return enter.forWindow;
    }
    return false;
}

}  // namespace

SDL_Joystick* padOpen() { return SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr; }

int padButtonCount(SDL_Joystick*) { return KeyboardPadButtons; }

void padUpdate() {
    toggle = false;
    exposed = false;
    if (drainKeyboardEvents(noteWindowEvent, heldForWindow)) windowClosed = true;
    const Uint8* keys = SDL_GetKeyState(nullptr);
    for (EnterKey& enter : enterKeys) enter.forWindow = enter.forWindow && keys[enter.key];
    // The loop shows only a changed picture, so a window that lost its
    // contents is given them here.
    if (toggle) {
        toggleFullScreen();
    } else if (exposed) {
        screenPresent();
    }
    SDL_JoystickUpdate();
}

uint8_t padButton(SDL_Joystick* joystick, int button) {
    if (keyboardButton(button, heldForWindow)) return 1;
    if (button == QuitButton && windowClosed) return 1;
    if (joystick && button < SDL_JoystickNumButtons(joystick)) return SDL_JoystickGetButton(joystick, button);
    return 0;
}
