// The keyboard as the pad's buttons, for the two machines played from keys: the
// desktop and the handheld (whose pad arrives as key presses). Each machine's
// pad adds its own: the desktop its window keys and a gamepad. Main thread only.
#pragma once
#include <SDL.h>

#include <cstdint>

// Buttons of the pad the keyboard stands in for, as on the device.
constexpr int KeyboardPadButtons = 19;

// Once per tick: drains SDL's events (platform/shared/events.h), handing each
// to notice (when not null), and notes every press and release of a bound key
// for keyboardButton. A press for which withheld (when not null) answers true,
// just after notice saw it, is the machine's and no button's. True from the
// first quit request on, so that quit is held from then on.
bool drainKeyboardEvents(void (*notice)(const SDL_Event&), bool (*withheld)(SDLKey));
// The button as this tick shows it: Space, Left Ctrl, Left Alt, Up and Right
// step (13); Return and the keypad's Enter start (8); Escape quits (11). 1
// while one of its keys is down in SDL's key state (a key for which withheld,
// when not null, answers true counts as up), and for one tick after every
// press the ticks have not shown: a tap between two ticks reads down in the
// next and up in the one after; a release and a new press between two ticks
// read up, then down.
uint8_t keyboardButton(int button, bool (*withheld)(SDLKey));
// The view changed (the desktop's full screen on or off): a key down now gives
// no further press until a tick has read it up. While the window goes and
// comes back, SDL 2's X11 driver can report a held key released and pressed
// again, which would be a second step from one press.
void keyboardViewChanged();
