// The replay's side of the machine seams: the pad reads the buttons the
// script holds, the screen is a buffer of its own, the sound is rendered by
// the replay itself, the menu is nowhere.
// Main thread only.
#include "tests/replay/machine.h"

#include "display/picture.h"
#include "machine/audio.h"
#include "machine/menu.h"
#include "machine/pad.h"
#include "machine/screen.h"

namespace {

constexpr int PadButtons = 19;  // as on the device
uint8_t held = 0;
uint16_t picture[ScreenWidth * ScreenHeight];

}  // namespace

void holdReplayButtons(uint8_t buttons) { held = buttons; }

SDL_Joystick* padOpen() { return nullptr; }

int padButtonCount(SDL_Joystick*) { return PadButtons; }

void padUpdate() {}

uint8_t padButton(SDL_Joystick*, int button) {
    switch (button) {
        case 13: return held & ReplayStep ? 1 : 0;
        case 8: return held & ReplayStart ? 1 : 0;
        case 11: return held & ReplayQuit ? 1 : 0;
        default: return 0;
    }
}

Screen screenOpen(uint32_t) { return {picture, ScreenWidth * 2}; }

void screenPresent() {}

void screenHold(uint32_t) {}

void handOverToMenu() {}

void audioOpen() {}
