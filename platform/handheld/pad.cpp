// The handheld's pad: the keyboard alone (platform/shared/keyboard.h). The
// handheld's launcher turns the built-in pad into key presses, so joystick 0,
// whose button numbers mean other buttons on every such pad, is never opened.
// A quit request (SIGTERM or SIGINT, as a launcher or a shutdown sends) holds
// quit from then on. Main thread only.
#include "machine/pad.h"

#include "machine/screen.h"
#include "platform/shared/keyboard.h"

namespace {

constexpr int QuitButton = 11;

bool quitRequested = false;
// Set while the events of one update are drained: the display lost its
// contents (an X server's expose).
bool exposed = false;

void noteExpose(const SDL_Event& event) { exposed |= event.type == SDL_VIDEOEXPOSE; }

}  // namespace

SDL_Joystick* padOpen() { return nullptr; }

int padButtonCount(SDL_Joystick*) { return KeyboardPadButtons; }

void padUpdate() {
    exposed = false;
    if (drainKeyboardEvents(noteExpose, nullptr)) quitRequested = true;
    // The loop shows only a changed picture.
    if (exposed) screenPresent();
}

uint8_t padButton(SDL_Joystick*, int button) {
    if (keyboardButton(button, nullptr)) return 1;
    return button == QuitButton && quitRequested ? 1 : 0;
}
