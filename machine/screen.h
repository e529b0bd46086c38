// The screen seam: where the game's picture lives and how the machine shows it.
// Main thread only.
#pragma once
#include <cstdint>

// The game's picture as the display code draws it: 320x240 pixels of 16 bits,
// RGB565, in memory that stays at one address for the whole run. On the device
// it is the display surface itself; other machines keep it apart and convert
// it when they show it, so the pixels are the same on every machine.
struct Screen {
    uint16_t* pixels;  // null when no display could be opened
    int32_t pitch;     // bytes per row
};

// Start-up, once SDL runs: opens the machine's display (extraFlags are OR-ed
// into the SDL video flags of the device's full-screen mode) and answers the
// game's picture. Null pixels when no mode could be set; SDL_GetError says why.
Screen screenOpen(uint32_t extraFlags);
// Shows the picture as it stands: after each batch of ticks, and at start-up.
void screenPresent();
// Start-up's self-test: keeps what is shown for the given time. A machine that
// must not block (a browser) returns at once and its loop driver holds instead.
void screenHold(uint32_t milliseconds);
