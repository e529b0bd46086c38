// The keyboard as the pad's buttons, for the two machines played from keys: the
// desktop and the handheld (whose pad arrives as key presses). Each machine's
// pad adds its own: the desktop its window keys and a joystick. Main thread only.
#pragma once
#include <SDL.h>

#include <cstdint>

// Buttons of the pad the keyboard stands in for, as on the device.
constexpr int KeyboardPadButtons = 19;

// Drains SDL's events (platform/shared/events.h), handing each to notice.
// True from the first quit request on, so that quit is held from then on.
bool drainKeyboardEvents(void (*notice)(const SDL_Event&));
// 1 while a key bound to the button is down in SDL's key state: Space, Left
// Ctrl, Left Alt, Up and Right step (13); Return and the keypad's Enter start
// (8); Escape quits (11). A key for which withheld (when not null) answers true
// counts as up.
uint8_t keyboardButton(int button, bool (*withheld)(SDLKey));
