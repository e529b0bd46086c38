// The built-in picture and the flood fill that draws straight into the screen's
// pixel memory. Main thread only; nothing is shown before the frame loop flips.
#include "display/picture.h"

#include <SDL.h>

#include "app/app.h"
#include "assets/background.h"

uint16_t* screenPixels = nullptr;

// The colours of the fill in progress, kept here rather than passed along so
// that each nested call carries only its coordinates.
static uint32_t fillOldColour;
static uint32_t fillNewColour;

static void fillUp(int32_t x, int32_t y);
static void fillLeft(int32_t x, int32_t y);
static void fillDown(int32_t x, int32_t y);
static void fillRight(int32_t x, int32_t y);

void loadBackground() {
    SDL_RWops* stream = SDL_RWFromMem(const_cast<unsigned char*>(backgroundBmp), backgroundBmpLength);
    SDL_Surface* picture = SDL_LoadBMP_RW(stream, 1);
    SDL_BlitSurface(picture, nullptr, app->screen, nullptr);
    SDL_FreeSurface(picture);
    screenPixels = static_cast<uint16_t*>(app->screen->pixels);
    SDL_Flip(app->screen);
}

static uint16_t* pixelAt(int32_t x, int32_t y) {
    return screenPixels + y * (app->screen->pitch / 2) + x;
}

uint16_t readPixel(int32_t x, int32_t y) { return *pixelAt(x, y); }

// The gate every directional routine passes a position through before painting
// it: the fixed screen rectangle, then the colour being replaced.
static bool fillable(int32_t x, int32_t y) {
    if (x < 0 || y < 0) return false;
    if (y > ScreenHeight - 1 || x > ScreenWidth - 1) return false;
    return *pixelAt(x, y) == fillOldColour;
}

static void paint(int32_t x, int32_t y) { *pixelAt(x, y) = static_cast<uint16_t>(fillNewColour); }

void floodFill(int32_t x, int32_t y, uint32_t newColour) {
    const uint16_t old = readPixel(x, y);
    fillOldColour = old;
    if (old == newColour) return;
    fillNewColour = newColour;
    paint(x, y);
    fillUp(x, y - 1);
    fillLeft(x - 1, y);
    fillDown(x, y + 1);
    fillRight(x + 1, y);
}

// Each routine goes on in every direction but the one it came from, always in
// the order up, left, down, right.
static void fillUp(int32_t x, int32_t y) {
    if (!fillable(x, y)) return;
    paint(x, y);
    fillUp(x, y - 1);
    fillLeft(x - 1, y);
    fillRight(x + 1, y);
}

static void fillLeft(int32_t x, int32_t y) {
    if (!fillable(x, y)) return;
    paint(x, y);
    fillUp(x, y - 1);
    fillLeft(x - 1, y);
    fillDown(x, y + 1);
}

static void fillDown(int32_t x, int32_t y) {
    if (!fillable(x, y)) return;
    paint(x, y);
    fillLeft(x - 1, y);
    fillDown(x, y + 1);
    fillRight(x + 1, y);
}

// A horizontal run is a loop rather than a call per pixel, which keeps the
// nesting shallow on wide regions.
static void fillRight(int32_t x, int32_t y) {
    while (fillable(x, y)) {
        paint(x, y);
        fillUp(x, y - 1);
        fillDown(x, y + 1);
        ++x;
    }
}
