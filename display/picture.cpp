// The built-in picture and the flood fill that draws straight into the screen's
// pixel memory. Main thread only; nothing is shown before the frame loop flips.
#include "display/picture.h"

#include "assets/background.h"
#include "machine/screen.h"
#include "run/run.h"

uint16_t* screenPixels = nullptr;
int32_t screenStride = 0;

// Set by every painting, cleared by the one who presents.
static bool pictureChanged = false;

// The colours of the fill in progress, kept here rather than passed along so
// that each nested call carries only its coordinates.
static uint32_t fillOldColour;
static uint32_t fillNewColour;

[[gnu::noinline]] static void fillUp(int32_t x, int32_t y);
[[gnu::noinline]] static void fillLeft(int32_t x, int32_t y);
[[gnu::noinline]] static void fillDown(int32_t x, int32_t y);
[[gnu::noinline]] static void fillRight(int32_t x, int32_t y);

static uint16_t* pixelAt(int32_t x, int32_t y) { return screenPixels + y * screenStride + x; }

namespace {

// The built-in picture's layout: a 4-bit BMP of the screen's size, 16 palette
// entries of blue, green, red and a spare byte after the 54-byte headers, rows
// bottom first, the high nibble the left pixel.
constexpr int32_t PaletteOffset = 54;
constexpr int32_t PixelDataOffset = 118;
constexpr int32_t BmpRowBytes = ScreenWidth / 2;

// A palette entry as the 16-bit pixel of an RGB565 screen: the top bits of each
// channel, exactly as SDL maps a colour for such a surface.
uint16_t rgb565(const unsigned char* entry) {
    const uint32_t blue = entry[0], green = entry[1], red = entry[2];
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

}  // namespace

// The game decodes its own picture rather than leaving it to SDL: the same code
// then paints the same pixels on every machine, including those whose SDL cannot
// load a BMP from memory.
void loadBackground() {
    uint16_t palette[16];
    for (int32_t i = 0; i < 16; ++i) palette[i] = rgb565(backgroundBmp + PaletteOffset + 4 * i);
    screenPixels = app->screen.pixels;
    screenStride = app->screen.pitch / 2;
    for (int32_t y = 0; y < ScreenHeight; ++y) {
        const unsigned char* row = backgroundBmp + PixelDataOffset + (ScreenHeight - 1 - y) * BmpRowBytes;
        for (int32_t x = 0; x < ScreenWidth; ++x) {
            const unsigned char pair = row[x / 2];
            *pixelAt(x, y) = palette[x % 2 == 0 ? pair >> 4 : pair & 15];
        }
    }
    pictureChanged = true;
    screenPresent();
}

bool takePictureChanged() {
    const bool changed = pictureChanged;
    pictureChanged = false;
    return changed;
}

uint16_t readPixel(int32_t x, int32_t y) { return *pixelAt(x, y); }

// The gate every position passes before it is painted: the fixed screen
// rectangle (a negative coordinate taken unsigned lies past either edge), then
// the colour being replaced.
static bool fillable(int32_t x, int32_t y) {
    if (static_cast<uint32_t>(x) >= ScreenWidth || static_cast<uint32_t>(y) >= ScreenHeight) return false;
    return *pixelAt(x, y) == fillOldColour;
}

static void paint(int32_t x, int32_t y) { *pixelAt(x, y) = static_cast<uint16_t>(fillNewColour); }

// Each step passes the gate before the call, not inside it: most neighbours of
// a painted pixel are closed, and those then cost a comparison, not a call.
// The compiler is told so (the routines are declared noinline above), since it
// would rather fold the gates back into the routines.
[[gnu::always_inline]] static inline void goUp(int32_t x, int32_t y) {
    if (fillable(x, y)) fillUp(x, y);
}
[[gnu::always_inline]] static inline void goLeft(int32_t x, int32_t y) {
    if (fillable(x, y)) fillLeft(x, y);
}
[[gnu::always_inline]] static inline void goDown(int32_t x, int32_t y) {
    if (fillable(x, y)) fillDown(x, y);
}
[[gnu::always_inline]] static inline void goRight(int32_t x, int32_t y) {
    if (fillable(x, y)) fillRight(x, y);
}

void floodFill(int32_t x, int32_t y, uint32_t newColour) {
    const uint16_t old = readPixel(x, y);
    fillOldColour = old;
    if (old == newColour) return;
    pictureChanged = true;
    fillNewColour = newColour;
    paint(x, y);
    goUp(x, y - 1);
    goLeft(x - 1, y);
    goDown(x, y + 1);
    goRight(x + 1, y);
}

// Each routine paints a position that has passed the gate and goes on in every
// direction but the one it came from, always in the order up, left, down,
// right.
static void fillUp(int32_t x, int32_t y) {
    paint(x, y);
    goUp(x, y - 1);
    goLeft(x - 1, y);
    goRight(x + 1, y);
}

static void fillLeft(int32_t x, int32_t y) {
    paint(x, y);
    goUp(x, y - 1);
    goLeft(x - 1, y);
    goDown(x, y + 1);
}

static void fillDown(int32_t x, int32_t y) {
    paint(x, y);
    goLeft(x - 1, y);
    goDown(x, y + 1);
    goRight(x + 1, y);
}

// A horizontal run is a loop rather than a call per pixel, which keeps the
// nesting shallow on wide regions.
static void fillRight(int32_t x, int32_t y) {
    do {
        paint(x, y);
        goUp(x, y - 1);
        goDown(x, y + 1);
        ++x;
    } while (fillable(x, y));
}
