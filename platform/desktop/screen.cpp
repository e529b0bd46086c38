// The desktop's screen: the game's picture in a buffer of its own, shown in a
// window at the largest whole scale the desktop allows, or on request full
// screen at the desktop's own size, centred on black. Every picture pixel
// becomes a square block in the display's own format. Main thread only.
#include "machine/screen.h"

#include <SDL.h>

#include <algorithm>

#include "display/picture.h"
#include "platform/desktop/window.h"
#include "platform/shared/scale.h"

namespace {

uint16_t picture[ScreenWidth * ScreenHeight];

// Measured once, before the first mode is set: from then on SDL reports the size
// of the mode it set. 0x0 where SDL cannot tell, as with the classic library's
// dummy driver.
int32_t desktopWidth = 0;
int32_t desktopHeight = 0;
// Bits per pixel asked of SDL: the desktop's own where the scaler writes them,
// else 16, which SDL converts itself.
int32_t depth = 16;
// Video flags of every mode, bar SDL_FULLSCREEN, which is the player's to choose.
uint32_t modeFlags = 0;

// The mode in use, and where the picture lies on it.
SDL_Surface* display = nullptr;
bool fullScreen = false;
int32_t scale = 1;
int32_t left = 0;
int32_t top = 0;
// False when SDL gave a display smaller than the picture: nothing is drawn.
bool pictureFits = false;

bool setMode(bool full) {
    const int32_t windowed = windowScale(desktopWidth, desktopHeight);
    const int32_t width = full ? desktopWidth : ScreenWidth * windowed;
    const int32_t height = full ? desktopHeight : ScreenHeight * windowed;
    SDL_Surface* surface = SDL_SetVideoMode(width, height, depth, modeFlags | (full ? SDL_FULLSCREEN : 0));
    if (!surface) return false;
    display = surface;
    fullScreen = full;
    // SDL may answer another size than asked: the picture goes on what it gave.
    scale = std::min(full ? fittingScale(width, height) : windowed, fittingScale(display->w, display->h));
    left = std::max(0, (display->w - ScreenWidth * scale) / 2);
    top = std::max(0, (display->h - ScreenHeight * scale) / 2);
    pictureFits = display->w >= ScreenWidth * scale && display->h >= ScreenHeight * scale;
    SDL_FillRect(display, nullptr, SDL_MapRGB(display->format, 0, 0, 0));
    SDL_Flip(display);
    return true;
}

}  // namespace

// The device's extraFlags name its full-screen mode; a desktop opens a window
// whatever they say, since full screen is the player's choice (F11). The
// desktop's own depth is kept where it suits the scaler, so that SDL converts
// nothing a second time.
Screen screenOpen(uint32_t extraFlags) {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info) {
        desktopWidth = std::max(0, info->current_w);
        desktopHeight = std::max(0, info->current_h);
        const int32_t bytes = info->vfmt ? info->vfmt->BytesPerPixel : 0;
        if (bytes == 2 || bytes == 4) depth = info->vfmt->BitsPerPixel;
    }
    modeFlags = extraFlags & ~static_cast<uint32_t>(SDL_FULLSCREEN);
    SDL_WM_SetCaption("Riverstep", "Riverstep");
    if (!setMode(false)) return {nullptr, 0};
    return {picture, ScreenWidth * 2};
}

// Once per presented frame, never per tick: the conversion and scaling of the
// whole picture, then only its area sent to the screen.
void screenPresent() {
    if (!display || !pictureFits) return;
    if (SDL_MUSTLOCK(display) && SDL_LockSurface(display) < 0) return;
    scalePicture(picture, ScreenWidth * 2, display, scale, left, top);
    if (SDL_MUSTLOCK(display)) SDL_UnlockSurface(display);
    SDL_UpdateRect(display, left, top, ScreenWidth * scale, ScreenHeight * scale);
}

void screenHold(uint32_t milliseconds) { SDL_Delay(milliseconds); }

void toggleFullScreen() {
    if (desktopWidth < ScreenWidth || desktopHeight < ScreenHeight) return;
    // A view that cannot be had leaves the one before it; SDL has already let
    // that surface go, so it is set again.
    if (!setMode(!fullScreen) && !setMode(fullScreen)) display = nullptr;
    screenPresent();
}
