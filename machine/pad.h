// The control pad, presented as joystick 0 with numbered buttons. The build
// links one implementation: the device's built-in pad, or on a desktop a pad of
// the same 19 buttons fed by the keyboard and a gamepad plugged in at any time.
#pragma once
#include <SDL.h>

#include <cstdint>

// Opens the pad's joystick; null where the machine has none, or reads it itself
// (the desktop's gamepad comes and goes).
SDL_Joystick* padOpen();
// Number of buttons the pad reports.
int padButtonCount(SDL_Joystick* joystick);
// Reads the pad's buttons, once per tick before they are asked.
void padUpdate();
// State of one button from the last read: 1 down, 0 up.
uint8_t padButton(SDL_Joystick* joystick, int button);
