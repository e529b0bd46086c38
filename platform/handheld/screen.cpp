// The handheld's screen: the whole display from the first frame, at the
// display's own size, with the picture at the largest whole scale that fits,
// centred on black; every picture pixel a square block
// (platform/shared/scale.h). A display smaller than the picture shows it at 1x, cut
// from the top left. There is no window and no change of view. Main thread
// only.
#include "machine/screen.h"

#include <SDL.h>

#include <algorithm>

#include "display/picture.h"
#include "platform/shared/scale.h"

namespace {

uint16_t picture[ScreenWidth * ScreenHeight];

// The mode set at start-up, and where the picture lies on it.
SDL_Surface* display = nullptr;
int32_t scale = 1;
int32_t left = 0;
int32_t top = 0;

}  // namespace

// The display's own size and depth are read before the first mode is set: from
// then on SDL reports the mode's. A display SDL cannot measure gets the
// picture's own 320x240. The full-screen mode at the display's size changes
// nothing on the display, and SDL scales nothing itself.
Screen screenOpen(uint32_t extraFlags) {
    int32_t width = ScreenWidth, height = ScreenHeight, depth = 16;
    if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
        if (info->current_w > 0 && info->current_h > 0) {
            width = info->current_w;
            height = info->current_h;
        }
        const int32_t bytes = info->vfmt ? info->vfmt->BytesPerPixel : 0;
        if (bytes == 2 || bytes == 4) depth = info->vfmt->BitsPerPixel;
    }
    SDL_WM_SetCaption("Riverstep", "Riverstep");
    display = SDL_SetVideoMode(width, height, depth, SDL_FULLSCREEN | extraFlags);
    if (!display) return {nullptr, 0};
    // SDL may answer another size than asked: the picture goes on what it gave.
    scale = fittingScale(display->w, display->h);
    left = std::max(0, (display->w - ScreenWidth * scale) / 2);
    top = std::max(0, (display->h - ScreenHeight * scale) / 2);
    SDL_FillRect(display, nullptr, SDL_MapRGB(display->format, 0, 0, 0));
    SDL_Flip(display);
    return {picture, ScreenWidth * 2};
}

// Once per presented frame: the whole picture converted and scaled, then only
// its area sent to the display.
void screenPresent() {
    if (!display) return;
    if (SDL_MUSTLOCK(display) && SDL_LockSurface(display) < 0) return;
    scalePicture(picture, ScreenWidth * 2, display, scale, left, top);
    if (SDL_MUSTLOCK(display)) SDL_UnlockSurface(display);
    SDL_UpdateRect(display, left, top, std::min(ScreenWidth * scale, display->w - left),
                   std::min(ScreenHeight * scale, display->h - top));
}

void screenHold(uint32_t milliseconds) { SDL_Delay(milliseconds); }
