// The desktop's screen: the game's picture in a buffer of its own, copied to
// SDL's display in the window's own format when shown. Main thread only.
#include "platform/screen.h"

#include <SDL.h>

#include "display/picture.h"

namespace {

uint16_t picture[ScreenWidth * ScreenHeight];
SDL_Surface* display = nullptr;
SDL_Surface* pictureSurface = nullptr;  // the picture seen by SDL's blitter

}  // namespace

Screen screenOpen(uint32_t extraFlags) {
    display = SDL_SetVideoMode(ScreenWidth, ScreenHeight, 16, SDL_FULLSCREEN | extraFlags);
    if (!display) return {nullptr, 0};
    pictureSurface = SDL_CreateRGBSurfaceFrom(picture, ScreenWidth, ScreenHeight, 16, ScreenWidth * 2, 0xF800,
                                              0x07E0, 0x001F, 0);
    return {picture, ScreenWidth * 2};
}

void screenPresent() {
    SDL_BlitSurface(pictureSurface, nullptr, display, nullptr);
    SDL_Flip(display);
}

void screenHold(uint32_t milliseconds) { SDL_Delay(milliseconds); }
