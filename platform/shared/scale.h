// Whole-number scaling of the game's picture, for the machines that show it on
// a display larger than itself (the desktop's window and full screen, the
// handheld's full screen): the scales a display allows and the
// nearest-neighbour copy into SDL's display. Main thread only.
#pragma once
#include <SDL.h>

#include <cstdint>

// The largest whole scale at which the 320x240 picture fits an area of the given
// size; 1 when not even the picture itself fits.
int32_t fittingScale(int32_t width, int32_t height);
// The window's scale on a desktop of the given size: the largest that fits in
// seven eighths of each dimension (3 on 1920x1080); 1 where the desktop is
// unknown (0x0) or too small.
int32_t windowScale(int32_t desktopWidth, int32_t desktopHeight);
// Paints the 320x240 RGB565 picture (pitch in bytes) into target, converted to
// the target's format of 2 or 4 bytes per pixel, each picture pixel a scale x
// scale block, the whole with its top left at (left, top), a point of the target;
// what would lie past the target's right or bottom edge is left out. The
// target is locked if it must be; nothing outside the area changes.
void scalePicture(const uint16_t* picture, int32_t pitch, SDL_Surface* target, int32_t scale, int32_t left,
                  int32_t top);
