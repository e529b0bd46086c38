// The device's built-in control pad: SDL's joystick 0, 19 buttons.
#include "platform/pad.h"

SDL_Joystick* padOpen() { return SDL_JoystickOpen(0); }

int padButtonCount(SDL_Joystick* joystick) { return SDL_JoystickNumButtons(joystick); }

void padUpdate() { SDL_JoystickUpdate(); }

uint8_t padButton(SDL_Joystick* joystick, int button) { return SDL_JoystickGetButton(joystick, button); }
