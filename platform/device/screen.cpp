// The device's screen: the 320x240 16-bit full-screen software surface, drawn in
// directly and flipped. Main thread only.
#include "machine/screen.h"

#include <SDL.h>

#include "display/picture.h"

namespace {

SDL_Surface* display = nullptr;

}  // namespace

Screen screenOpen(uint32_t extraFlags) {
    display = SDL_SetVideoMode(ScreenWidth, ScreenHeight, 16, SDL_FULLSCREEN | extraFlags);
    if (!display) return {nullptr, 0};
    return {static_cast<uint16_t*>(display->pixels), display->pitch};
}

void screenPresent() { SDL_Flip(display); }

void screenHold(uint32_t milliseconds) { SDL_Delay(milliseconds); }
