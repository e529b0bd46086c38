// The LCD face: a complete 4-bit BMP file compiled into the program, drawn by
// tools/src/draw_face.cpp from the shapes in tools/face/.
#pragma once
#include <cstdint>

extern const unsigned char backgroundBmp[];
extern const uint32_t backgroundBmpLength;
