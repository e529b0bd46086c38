// The handheld's pad: the keyboard alone (platform/desktop/keyboard.h). The
// handheld's launcher turns the built-in pad into key presses, so joystick 0,
// whose button numbers mean other buttons on every such pad, is never opened.
// A quit request (SIGTERM or SIGINT, as a launcher or a shutdown sends) holds
// quit from then on. Main thread only.
#include "platform/pad.h"

#include "platform/desktop/keyboard.h"

namespace {

constexpr int QuitButton = 11;

bool quitRequested = false;

}  // namespace

SDL_Joystick* padOpen() { return nullptr; }

int padButtonCount(SDL_Joystick*) { return KeyboardPadButtons; }

void padUpdate() {
    if (drainKeyboardEvents(nullptr)) quitRequested = true;
}

uint8_t padButton(SDL_Joystick*, int button) {
    if (keyboardButton(button, nullptr)) return 1;
    return button == QuitButton && quitRequested ? 1 : 0;
}
