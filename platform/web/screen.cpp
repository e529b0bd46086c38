// The browser's screen: the game's picture in a buffer of its own, converted to
// the canvas's RGBA and put on the page's canvas at each present; the loop
// driver presents only when a fill painted. Main thread only.
#include "machine/screen.h"

#include <emscripten.h>

#include "display/picture.h"

namespace {

constexpr int32_t Pixels = ScreenWidth * ScreenHeight;

uint16_t picture[Pixels];
uint32_t canvasPixels[Pixels];  // RGBA bytes in the canvas's order, alpha opaque

// The canvas keeps an ImageData over canvasPixels in the wasm memory, so a
// present copies nothing in JavaScript. The memory never grows (the build does
// not allow it), so the view stays valid for the whole run.
// clang-format off
EM_JS(int, canvasOpen, (uint32_t* pixels, int width, int height), {
    var canvas = Module['canvas'];
    if (!canvas) return 0;
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    Module['screen'] = {
        context: context,
        image: new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height)
    };
    return 1;
});
// clang-format on

// clang-format off
EM_JS(void, canvasShow, (), {
    var screen = Module['screen'];
    screen.context.putImageData(screen.image, 0, 0);
});
// clang-format on

// An RGB565 pixel as opaque RGBA bytes: each channel's top bits repeated into
// its low bits, so black stays 0 and white becomes 255.
uint32_t canvasPixel(uint16_t p) {
    const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return (r << 3 | r >> 2) | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2) << 16 | 0xffu << 24;
}

}  // namespace

Screen screenOpen(uint32_t) {
    if (!canvasOpen(canvasPixels, ScreenWidth, ScreenHeight)) return {nullptr, 0};
    return {picture, ScreenWidth * 2};
}

void screenPresent() {
    for (int32_t i = 0; i < Pixels; ++i) canvasPixels[i] = canvasPixel(picture[i]);
    canvasShow();
}

// The page must not block; the loop driver keeps the self-test's face up
// instead by starting the frame loop a second later.
void screenHold(uint32_t) {}
