// The keys that stand for the pad's buttons, and the draining of SDL's events
// that keeps the key state filled and catches the presses it no longer shows.
// Main thread only.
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

// The key state shows only where the keys stand when a tick reads it, and a
// whole batch of ticks can run between two rounds of events: a launcher's
// 16 ms tap, or a quick player's, goes down and up unseen. So every press is
// kept until a tick has shown it down, after a tick that shows the button up
// (a release and a new press between two ticks); otherwise, and in between,
// the key state speaks, as it must around a change of view, when the X11
// driver can set a key down again without an event.
bool pressWaiting[KeyboardPadButtons];  // a press no tick has shown yet
bool shown[KeyboardPadButtons];         // as the last tick showed the button
bool shownThisTick[KeyboardPadButtons];
bool heldThroughViewChange[KeyboardPadButtons];  // no press until read up
// The machine's callbacks for the drain under way.
void (*drainNotice)(const SDL_Event&) = nullptr;
bool (*drainWithheld)(SDLKey) = nullptr;

void noteKeyEvent(const SDL_Event& event) {
    if (drainNotice) drainNotice(event);
    if (event.type != SDL_KEYDOWN) return;
    const SDLKey key = event.key.keysym.sym;
    // A press the machine keeps for itself never reaches the button.
    if (drainWithheld && drainWithheld(key)) return;
    for (const KeyBinding& binding : KeyBindings) {
        if (binding.key == key && !heldThroughViewChange[binding.button]) pressWaiting[binding.button] = true;
    }
}

bool keyStateDown(int button, bool (*withheld)(SDLKey)) {
    const Uint8* keys = SDL_GetKeyState(nullptr);
    for (const KeyBinding& binding : KeyBindings) {
        if (binding.button != button || !keys[binding.key]) continue;
        if (!withheld || !withheld(binding.key)) return true;
    }
    return false;
}

}  // namespace

bool drainKeyboardEvents(void (*notice)(const SDL_Event&), bool (*withheld)(SDLKey)) {
    drainNotice = notice;
    drainWithheld = withheld;
    for (bool& done : shownThisTick) done = false;
    const bool quit = drainEvents(noteKeyEvent);
    for (int button = 0; button < KeyboardPadButtons; ++button) {
        heldThroughViewChange[button] = heldThroughViewChange[button] && keyStateDown(button, nullptr);
    }
    return quit;
}

void keyboardViewChanged() {
    for (int button = 0; button < KeyboardPadButtons; ++button) {
        heldThroughViewChange[button] = keyStateDown(button, nullptr);
    }
}

uint8_t keyboardButton(int button, bool (*withheld)(SDLKey)) {
    if (button < 0 || button >= KeyboardPadButtons) return 0;
    // Worked out once a tick, whoever asks first.
    if (!shownThisTick[button]) {
        shownThisTick[button] = true;
        if (!pressWaiting[button]) {
            shown[button] = keyStateDown(button, withheld);
        } else if (shown[button]) {
            shown[button] = false;
        } else {
            shown[button] = true;
            pressWaiting[button] = false;
        }
    }
    return shown[button] ? 1 : 0;
}
