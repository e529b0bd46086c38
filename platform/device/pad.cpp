// The device's built-in control pad: SDL's joystick 0, 19 buttons. Where no
// joystick 0 opens, the pad still has its 19 buttons, all released. A quit
// request from SDL (SIGTERM or SIGINT, which SDL turns into a quit event) holds
// the quit button (11) from then on, so that teardown and the hand-over to the
// menu run. Main thread only.
#include "machine/pad.h"

#include "platform/shared/events.h"

namespace {

constexpr int PadButtons = 19;
constexpr int QuitButton = 11;

bool quitRequested = false;

}  // namespace

SDL_Joystick* padOpen() { return SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr; }

int padButtonCount(SDL_Joystick*) { return PadButtons; }

void padUpdate() {
    // Nothing else reads SDL's events: they are dropped, so that the pad's own
    // cannot fill the queue and crowd out a late quit request.
    if (drainEvents(nullptr)) quitRequested = true;
    SDL_JoystickUpdate();
}

uint8_t padButton(SDL_Joystick* joystick, int button) {
    if (button == QuitButton && quitRequested) return 1;
    if (joystick && button < SDL_JoystickNumButtons(joystick)) return SDL_JoystickGetButton(joystick, button);
    return 0;
}
