// The LCD face on the screen: the built-in picture, single pixel reads and the
// flood fill that lights and puts out segments. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t ScreenWidth = 320;
constexpr int32_t ScreenHeight = 240;

// The screen's pixel memory and its row stride in pixels, both taken once by
// loadBackground. The machine keeps the memory at one address and its rows
// apart by one pitch, so every later access goes straight through them.
extern uint16_t* screenPixels;
extern int32_t screenStride;

// Start-up only, once the screen is open: takes screenPixels, paints the
// built-in picture in RGB565 and shows the bare face.
void loadBackground();
// The 16-bit value of pixel (x, y). Coordinates are not checked.
uint16_t readPixel(int32_t x, int32_t y);
// Paints newColour over the 4-connected region of the seed's colour, within the
// 320x240 rectangle. A new colour equal to the seed's paints nothing.
void floodFill(int32_t x, int32_t y, uint32_t newColour);
// Whether the background or a fill has painted any pixel since the last call;
// the call clears it. The loop presents a batch only when it answers true.
bool takePictureChanged();
